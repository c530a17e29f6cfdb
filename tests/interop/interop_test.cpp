// Saved games against the .NET runtime's own BinaryFormatter: the peer
// program writes each case and we read it; we write each case and the peer
// reads it; where both can write the same record, the bytes are the same.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "interop/cases.h"

namespace {

namespace fs = std::filesystem;

struct PeerRun {
  int status = -1;
  std::string output;  // stdout
  std::string errors;  // stderr, kept apart so that runtime warnings cannot spoil the JSON
};

std::string readText(const fs::path& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), {}};
}

PeerRun runPeer(const std::string& arguments, const fs::path& errorFile) {
  const std::string command = std::string("'") + SUD_MONO + "' '" + SUD_SAVE_PEER + "' " + arguments +
                              " 2>'" + errorFile.string() + "'";
  PeerRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return run;
  }
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    run.output.append(buffer.data(), n);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = readText(errorFile);
  return run;
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

class SaveInterop : public testing::TestWithParam<InteropCase> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sudsword-interop-" + GetParam().name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

TEST_P(SaveInterop, WeReadWhatDotNetWrites) {
  const fs::path file = dir / "dotnet.dat";
  const PeerRun write = runPeer("write " + GetParam().name + " '" + file.string() + "'", dir / "errors");
  ASSERT_EQ(write.status, 0) << write.errors;
  const auto bytes = readBytes(file);
  const PersistentData read = decodePersistentData(bytes);
  EXPECT_EQ(toJson(read), toJson(GetParam().data));
  if (!GetParam().hasNullMap) {
    EXPECT_EQ(encodePersistentData(GetParam().data), bytes) << "not the bytes .NET writes";
  }
}

TEST_P(SaveInterop, DotNetReadsWhatWeWrite) {
  const fs::path file = dir / "ours.dat";
  savePersistentData(file, GetParam().data);
  const PeerRun read = runPeer("read '" + file.string() + "'", dir / "errors");
  ASSERT_EQ(read.status, 0) << read.errors;
  // Through our JSON reader, so that .NET's float texts (nine digits) compare
  // as the floats they stand for; key order and decimal texts stay exact.
  EXPECT_EQ(toJson(fromJson(nlohmann::ordered_json::parse(read.output))), toJson(GetParam().data))
      << read.output;
}

std::string caseName(const testing::TestParamInfo<InteropCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, SaveInterop, testing::ValuesIn(interopCases()), caseName);

}  // namespace
