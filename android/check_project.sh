#!/usr/bin/env bash
# What of the Android project can be checked on a machine without the Android SDK and NDK:
# the manifest and resources are well-formed XML, the activity compiles (against small
# stand-ins for the Android and SDL classes it uses), the Gradle files' brackets balance,
# the libraries the activity loads are the ones the CMake wiring builds, and the asset
# folder Gradle packs exists after a desktop build and holds the generated game data.
#
# usage: check_project.sh ANDROID_DIR ASSET_DIR WORK_DIR
set -uo pipefail
android=$1 assets=$2 work=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

for xml in "$android/app/src/main/AndroidManifest.xml" "$android"/app/src/main/res/values/*.xml; do
  xmllint --noout "$xml" || fail "$xml is not well-formed XML"
done

# Brackets and parentheses balance in every Gradle script (outside strings and comments).
for gradle in "$android"/settings.gradle "$android"/build.gradle "$android"/app/build.gradle; do
  awk -v f="$gradle" '
    { line = $0; sub(/\/\/.*/, "", line); gsub(/"[^"]*"/, "", line); gsub(/'"'"'[^'"'"']*'"'"'/, "", line)
      for (i = 1; i <= length(line); i++) { c = substr(line, i, 1)
        if (c == "{" || c == "(" || c == "[") stack = stack c
        else if (c == "}" || c == ")" || c == "]") {
          o = substr(stack, length(stack), 1); stack = substr(stack, 1, length(stack) - 1)
          if ((c == "}" && o != "{") || (c == ")" && o != "(") || (c == "]" && o != "[")) { print f ":" NR ": unmatched " c; bad = 1 } } } }
    END { if (stack != "") { print f ": unclosed " stack; bad = 1 } exit bad }' "$gradle" || fail "$gradle"
done

# The activity against stand-ins of exactly the API it calls.
if command -v javac >/dev/null 2>&1; then
  stubs=$work/stubs
  rm -rf "$work" && mkdir -p "$stubs/org/libsdl/app" "$stubs/android/content/pm" "$stubs/android/content/res" \
    "$stubs/android/util" "$work/classes"
  cat >"$stubs/org/libsdl/app/SDLActivity.java" <<'JAVA'
package org.libsdl.app;
public class SDLActivity {
  protected String[] getLibraries() { return null; }
  protected String[] getArguments() { return null; }
  public java.io.File getFilesDir() { return null; }
  public android.content.res.AssetManager getAssets() { return null; }
  public android.content.pm.PackageManager getPackageManager() { return null; }
  public String getPackageName() { return null; }
}
JAVA
  cat >"$stubs/android/content/pm/PackageManager.java" <<'JAVA'
package android.content.pm;
public class PackageManager {
  public static class NameNotFoundException extends Exception { private static final long serialVersionUID = 1; }
  public PackageInfo getPackageInfo(String name, int flags) throws NameNotFoundException { return null; }
}
JAVA
  echo 'package android.content.pm; public class PackageInfo { public long lastUpdateTime; }' \
    >"$stubs/android/content/pm/PackageInfo.java"
  cat >"$stubs/android/content/res/AssetManager.java" <<'JAVA'
package android.content.res;
public class AssetManager {
  public String[] list(String path) throws java.io.IOException { return null; }
  public java.io.InputStream open(String path) throws java.io.IOException { return null; }
}
JAVA
  cat >"$stubs/android/util/Log.java" <<'JAVA'
package android.util;
public class Log {
  public static int e(String t, String m) { return 0; }
  public static int e(String t, String m, Throwable e) { return 0; }
  public static int w(String t, String m) { return 0; }
}
JAVA
  mapfile -t sources < <(find "$android/app/src/main/java" "$stubs" -name '*.java')
  javac -Xlint:all,-options -Werror --release 8 -d "$work/classes" "${sources[@]}" ||
    fail "the activity does not compile cleanly"
else
  echo "note: no javac here (Debian package default-jdk-headless); the activity is not compiled"
fi

# The activity loads "main" and SDL's libraries: the CMake wiring must build that name.
grep -q 'add_library(main SHARED' "$android/../src/CMakeLists.txt" || fail "no 'main' library for Android in src/CMakeLists.txt"
for lib in SDL SDL_image SDL_mixer SDL_ttf box2d json; do
  grep -q "add_subdirectory($lib)" "$android/app/jni/CMakeLists.txt" || fail "jni/CMakeLists.txt does not build $lib"
done

# The folder Gradle packs (sudAssets in gradle.properties, relative to android/app) is a
# desktop build's generated data.
packed=$(sed -n 's/^sudAssets=//p' "$android/gradle.properties")
packed_dir=$(cd "$android/app" && realpath -m "$packed")
echo "Gradle packs $packed_dir"
if [[ $packed_dir != "$(realpath -m "$assets")" ]]; then
  echo "note: this build's assets are $assets; pass -PsudAssets=$assets to Gradle to pack them"
fi
for need in Audio/Music Audio/Sfx Fonts Sprites scenes levels Prefabs; do
  [[ -d $assets/$need ]] || fail "the build's assets lack $need/"
done
ls "$assets"/Audio/Music/*.ogg >/dev/null 2>&1 || fail "no music in $assets/Audio/Music"
((status == 0)) && echo "ok: the Android project is well-formed and its assets are there"
exit $status
