/*
 * Runs the queued file writers against the test's program folder, counting results through
 * callbacks. One test fills the queue and calls Finish, then compares every file and both counts.
 * The other cancels while writes are pending and checks that the number of files and the number of
 * reported successes agree and then stay still.
 */
#include "platform/filewriters.h"

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class FileWritersTest : public testsupport::ProgramFolderTest {
 protected:
  size_t FileCount() { return platform::ListFolder(folder.path(), "*").size(); }
};

TEST_F(FileWritersTest, FinishWaitsForEveryWriteAndItsResult) {
  platform::FileWriters writers(3);
  // The callbacks add to these while the test goes on, so they are atomic.
  std::atomic<int> written{0}, failed{0};
  auto count = [&](bool ok) { ++(ok ? written : failed); };
  for (int i = 0; i < 100; ++i) {
    // File i holds i copies of byte i: 0.jpg is empty and 10.jpg is ten line feeds, so mixed-up or
    // text-translated content would show.
    writers.Write(folder.file(std::to_string(i) + ".jpg"), std::string(i, static_cast<char>(i)), count);
  }
  // The subfolder does not exist, so this write must report false without holding up the others.
  writers.Write(folder.file("missing\\x.jpg"), "x", count);
  writers.Finish();
  EXPECT_EQ(written, 100);
  EXPECT_EQ(failed, 1);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(platform::ReadWholeFile(folder.file(std::to_string(i) + ".jpg")), std::string(i, static_cast<char>(i)));
  }
}

TEST_F(FileWritersTest, AfterCancelNothingMoreIsWrittenOrReported) {
  platform::FileWriters writers(3);
  std::atomic<int> written{0};
  std::atomic<bool> stop{false};
  std::thread producer([&] {
    for (int i = 0; i < 5000 && !stop; ++i) {
      writers.Write(folder.file(std::to_string(i) + ".jpg"), std::string(30000, 'x'), [&](bool ok) { written += ok; });
    }
  });
  while (written < 20) std::this_thread::yield();
  // The producer ends before Cancel, so no new Write can arrive after it and blur the count.
  stop = true;
  producer.join();
  writers.Cancel();
  const int reported = written;
  EXPECT_EQ(FileCount(), static_cast<size_t>(reported));  // every write under way was waited for
  // Gives a write or report left over from before the cancel time to show itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(written, reported);
  EXPECT_EQ(FileCount(), static_cast<size_t>(reported));

  // The writers take new work after a cancel.
  writers.Write(folder.file("next.jpg"), "n", [&](bool ok) { written += ok; });
  writers.Finish();
  EXPECT_EQ(written, reported + 1);
}

}  // namespace
