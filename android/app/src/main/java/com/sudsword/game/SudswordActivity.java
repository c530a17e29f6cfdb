package com.sudsword.game;

import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

import org.libsdl.app.SDLActivity;

/**
 * The game's window on Android: SDL's activity running the game's `main` library.
 *
 * The game reads its data (scenes, pictures, sounds, fonts) as plain files, while an app's
 * assets live packed inside its APK; so the packed data is copied once into the app's own
 * storage, again only after the app was installed or updated, and the game is told where
 * it is. The save file and the analytics log go to a folder of their own beside it, which
 * an update never touches.
 */
public class SudswordActivity extends SDLActivity {
    private static final String TAG = "Sudsword";
    private static final String STAMP = ".unpacked-from";

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "main"};
    }

    @Override
    protected String[] getArguments() {
        File assets = new File(getFilesDir(), "assets");
        File data = new File(getFilesDir(), "data");
        if (!data.isDirectory() && !data.mkdirs()) Log.e(TAG, "cannot make the data folder " + data);
        try {
            unpackIfStale(assets);
        } catch (IOException e) {
            // The game then reports the missing file by name.
            Log.e(TAG, "cannot unpack the game data into " + assets, e);
        }
        return new String[] {"--assets", assets.getPath(), "--data-dir", data.getPath()};
    }

    private void unpackIfStale(File target) throws IOException {
        String installed = installStamp();
        File stamp = new File(target, STAMP);
        if (installed.equals(readSmallFile(stamp))) return;
        deleteTree(target);
        copyTree(getAssets(), "", target);
        writeSmallFile(stamp, installed);
    }

    private String installStamp() {
        try {
            return Long.toString(getPackageManager().getPackageInfo(getPackageName(), 0).lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "unknown";
        }
    }

    // An asset path lists children when it is a folder; a file lists none.
    private static void copyTree(AssetManager am, String path, File to) throws IOException {
        String[] children = am.list(path);
        if (children == null || children.length == 0) {
            copyFile(am, path, to);
            return;
        }
        if (!to.isDirectory() && !to.mkdirs()) throw new IOException("cannot make " + to);
        for (String child : children) {
            copyTree(am, path.isEmpty() ? child : path + "/" + child, new File(to, child));
        }
    }

    private static void copyFile(AssetManager am, String path, File to) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = am.open(path); OutputStream out = new FileOutputStream(to)) {
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        }
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) for (File c : children) deleteTree(c);
        if (f.exists() && !f.delete()) Log.w(TAG, "cannot remove " + f);
    }

    private static String readSmallFile(File f) {
        byte[] buffer = new byte[256];
        try (InputStream in = new java.io.FileInputStream(f)) {
            int n = in.read(buffer);
            return n > 0 ? new String(buffer, 0, n, "UTF-8") : "";
        } catch (IOException e) {
            return "";
        }
    }

    private static void writeSmallFile(File f, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(f)) {
            out.write(text.getBytes("UTF-8"));
        }
    }
}
