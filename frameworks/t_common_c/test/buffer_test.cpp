// Byte buffer: copies, loads and saves; buffer queue used from one thread.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "t_common_buffer.h"
#include "t_common_buffer_queue.h"
#include "basekit_testing.h"

namespace {

using basekit_test::FileSizeLimit;
using basekit_test::modeOf;
using basekit_test::readFile;
using basekit_test::ScratchDir;
using basekit_test::writeFile;

// Takes the length from size and not from a terminator, so zero bytes inside the data are compared
// and the one that follows them is left out.
std::string contentOf(const TCommonBuffer_t& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.pBegin), buffer.size);
}

// Counts the direct entries, files and folders alike and names with a leading dot included,
// without going down into folders. A temporary file left next to its target thus shows up as one
// entry too many.
size_t entriesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++n;
  }
  return n;
}

// The order matters: the copy is made while pBuffer still lends its bytes, and pBuffer is cleared
// while the copy lives, so the copy is shown to own memory of its own.
TEST(Buffer, CreateDuplicateClearAndDelete) {
  TCommonBuffer_t* pBuffer = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonBuffer_create(&pBuffer));
  // pBuffer already points to a buffer, and create refuses to overwrite it, which would lose the
  // first allocation.
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_create(&pBuffer)) << "already set";
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_create(nullptr));
  EXPECT_EQ(nullptr, pBuffer->pBegin);
  EXPECT_EQ(0u, pBuffer->size);

  // The fields set below are pBegin, offset 3, size 4, pUserData and isAllocated. The copy comes
  // out as "lent", the first 4 bytes, so the offset does not shift where the data starts.
  unsigned char lent[] = "lent bytes";
  *pBuffer = TCommonBuffer_t{lent, 3, 4, &lent, false};
  TCommonBuffer_t* pCopy = nullptr;
  ASSERT_EQ(RET_SUCCESS, TCommonBuffer_duplicate(pBuffer, &pCopy));
  EXPECT_EQ("lent", contentOf(*pCopy));
  // In the source the byte at index 4 is a space, so the zero found here was added by duplicate
  // and not copied.
  EXPECT_EQ('\0', pCopy->pBegin[pCopy->size]) << "a copied text stays terminated";
  EXPECT_TRUE(pCopy->isAllocated);
  EXPECT_EQ(0u, pCopy->offset);
  EXPECT_EQ(nullptr, pCopy->pUserData);
  EXPECT_NE(pBuffer->pBegin, pCopy->pBegin);
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_duplicate(pBuffer, &pCopy)) << "target already set";
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_duplicate(nullptr, &pCopy));

  // Clearing a buffer that lends memory frees nothing (the sanitizer would see it) and zeroes it.
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_clear(pBuffer));
  EXPECT_EQ(nullptr, pBuffer->pBegin);
  // One sum checks two fields: unsigned size and offset that were 4 and 3 must both have gone to
  // 0.
  EXPECT_EQ(0u, pBuffer->size + pBuffer->offset);
  EXPECT_EQ(nullptr, pBuffer->pUserData);
  // Clear zeroes the fields of the buffer, not the bytes it pointed to.
  EXPECT_STREQ("lent bytes", reinterpret_cast<char*>(lent));

  // Delete takes the address of the pointer and sets it to null, which is what makes the second
  // call on pCopy harmless. pBuffer still needs its own delete: clear emptied the struct but did
  // not release it.
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_delete(&pCopy));
  EXPECT_EQ(nullptr, pCopy);
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_delete(&pCopy)) << "nothing to delete";
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_delete(&pBuffer));
}

// GoogleTest builds a new fixture for every test, so each one starts with its own folder holding
// just a ten-byte file. Tests that count folder entries rely on this.
class BufferFile : public testing::Test {
 protected:
  void SetUp() override { writeFile(ten_, "0123456789"); }
  ScratchDir dir_;
  // Built from dir_, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  const std::string ten_ = dir_ / "ten.bin";
};

TEST_F(BufferFile, LoadsWholeFilesAndParts) {
  // A range must lie within the 10 bytes: 4+6 ends exactly at the end, while 5+6 = 11 is refused.
  // The SIZE_MAX rows guard against overflow: SIZE_MAX+2 wraps to 1 and 4+SIZE_MAX wraps to 3, and
  // both would pass a plain check of the sum against 10. In the last row size 0 stands for all 10
  // bytes, but 7 remain behind offset 3, which gives RET_FAILURE and not RET_OUT_OF_RANGE.
  struct Case {
    size_t offset, size;
    RESULT result;
    const char* content;
  } const cases[] = {
      {0, 0, RET_SUCCESS, "0123456789"},   {4, 6, RET_SUCCESS, "456789"},     {9, 1, RET_SUCCESS, "9"},
      {0, 10, RET_SUCCESS, "0123456789"},  {5, 6, RET_OUT_OF_RANGE, nullptr}, {0, 11, RET_OUT_OF_RANGE, nullptr},
      {11, 1, RET_OUT_OF_RANGE, nullptr},  {SIZE_MAX, 2, RET_OUT_OF_RANGE, nullptr},
      {4, SIZE_MAX, RET_OUT_OF_RANGE, nullptr},
      {3, 0, RET_FAILURE, nullptr},  // size 0 asks for the whole length from the offset
  };
  for (const Case& c : cases) {
    TCommonBuffer_t buffer{};
    // Whatever the buffer held before is released first.
    ASSERT_EQ(RET_SUCCESS, TCommonBuffer_load2(ten_.c_str(), 0, 2, &buffer));
    // A stale value, so that the check for 0 below proves that load2 resets the offset, after a
    // failure as well as after a success.
    buffer.offset = 7;
    EXPECT_EQ(c.result, TCommonBuffer_load2(ten_.c_str(), c.offset, c.size, &buffer)) << c.offset << "+" << c.size;
    EXPECT_EQ(0u, buffer.offset);
    // A null content marks the rows that must fail. For those the 2 bytes loaded beforehand must
    // be gone too, not kept as the old content.
    if (c.content != nullptr) {
      EXPECT_EQ(c.content, contentOf(buffer));
      EXPECT_EQ('\0', buffer.pBegin[buffer.size]) << "one zero byte follows the data";
      EXPECT_TRUE(buffer.isAllocated);
    } else {
      EXPECT_EQ(nullptr, buffer.pBegin) << "cleared after a failure";
      EXPECT_EQ(0u, buffer.size);
    }
    // The struct is on the stack but its bytes are on the heap, so clear, not delete, ends each
    // round.
    TCommonBuffer_clear(&buffer);
  }
}

// An empty file is no error: it loads as size 0. Its row comes after two failing ones, so the
// expected 0 also shows that a success resets the error that fileError keeps from an earlier call.
TEST_F(BufferFile, LoadRefusesWhatIsNoReadableFile) {
  writeFile(dir_ / "empty", "");
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    std::string path;
    RESULT result;
    int error;  // the system's cause the buffer keeps
  } const cases[] = {{dir_ / "missing", RET_FAILURE, ENOENT}, {dir_ / "folder", RET_FAILURE, EISDIR}, {dir_ / "empty", RET_SUCCESS, 0}};
  for (const Case& c : cases) {
    TCommonBuffer_t buffer{};
    EXPECT_EQ(c.result, TCommonBuffer_load2(c.path.c_str(), 0, 0, &buffer)) << c.path;
    EXPECT_EQ(c.error, TCommonBuffer_fileError()) << c.path;
    EXPECT_EQ(0u, buffer.size);
    TCommonBuffer_clear(&buffer);
  }
  TCommonBuffer_t buffer{};
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_load2(nullptr, 0, 0, &buffer));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_load2(ten_.c_str(), 0, 0, nullptr));
}

// The offset given to save2 is a position in the file, filled up with zero bytes before the data.
// It is separate from the offset field of the buffer, which stays 0 here.
TEST_F(BufferFile, SavesCreatingFoldersAndReplacingTheFile) {
  unsigned char data[] = "data";
  // An array of one byte, so pBegin is set although size is 0. A null pBegin is refused instead,
  // as SaveRefusesMissingArguments shows.
  unsigned char none[] = "";
  struct Case {
    const char* name;
    std::string path;
    unsigned char* pBytes;
    size_t size, offset;
    std::string expected;
  } const cases[] = {
      {"into new folders", dir_ / "a/b/c/out.bin", data, 4, 0, "data"},
      {"behind 100 zero bytes", dir_ / "gap.bin", data, 4, 100, std::string(100, '\0') + "data"},
      {"an empty buffer leaves an empty file", dir_ / "empty.bin", none, 0, 0, ""},
      {"an empty buffer behind an offset", dir_ / "empty_gap.bin", none, 0, 3, std::string(3, '\0')},
      {"a longer file is replaced whole", ten_, data, 4, 0, "data"},
  };
  for (const Case& c : cases) {
    const TCommonBuffer_t buffer{c.pBytes, 0, c.size, nullptr, false};
    EXPECT_EQ(RET_SUCCESS, TCommonBuffer_save2(&buffer, c.path.c_str(), c.offset)) << c.name;
    // For ten.bin the result must be "data" alone. Writing over the old file in place would leave
    // "data456789".
    EXPECT_EQ(c.expected, readFile(c.path)) << c.name;
  }
  // Folders that save creates on the way are open to their owner alone, the outermost and the
  // innermost alike.
  EXPECT_EQ(0700u, modeOf(dir_ / "a"));
  EXPECT_EQ(0700u, modeOf(dir_ / "a/b/c"));
  EXPECT_EQ(5u, entriesIn(dir_.path())) << "the folder a, four files and no temporary file";
}

// Save writes a temporary file that takes the place of the target, so the mode of the old file has
// to be carried over to the new one. Without that step the new file would show the mode the
// temporary was created with.
TEST_F(BufferFile, SaveKeepsTheModeOfTheFileItReplaces) {
  std::filesystem::permissions(ten_, std::filesystem::perms(0640));
  unsigned char data[] = "new";
  const TCommonBuffer_t buffer{data, 0, 3, nullptr, false};
  ASSERT_EQ(RET_SUCCESS, TCommonBuffer_save2(&buffer, ten_.c_str(), 0));
  EXPECT_EQ(0640u, modeOf(ten_));
  EXPECT_EQ("new", readFile(ten_));
}

// The limit on file size stands in for a full disk. With 1000 bytes allowed, the first row fails
// on its 4096 data bytes, and the second on the 5000 zero bytes that come before its single data
// byte.
TEST_F(BufferFile, AFailedSaveLeavesTheOldFileWhole) {
  std::string big(4096, 'x');
  std::filesystem::create_directory(dir_ / "folder");
  struct Case {
    const char* name;
    std::string path;
    size_t size, offset;
    rlim_t limit;
    int error;
  } const cases[] = {
      {"the disk fills in the data", ten_, big.size(), 0, 1000, EFBIG},
      {"the disk fills in the gap", ten_, 1, 5000, 1000, EFBIG},
      {"the target is a folder", dir_ / "folder", 4, 0, RLIM_INFINITY, EISDIR},
  };
  for (const Case& c : cases) {
    const TCommonBuffer_t buffer{reinterpret_cast<unsigned char*>(big.data()), 0, c.size, nullptr, false};
    {
      // The limit applies to the whole process, so the object lives just for this one call and the
      // checks below run after it has gone.
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(RET_FAILURE, TCommonBuffer_save2(&buffer, c.path.c_str(), c.offset)) << c.name;
    }
    // The cause is read after other work has been done, so it must come from what the failed save
    // kept.
    EXPECT_EQ(c.error, TCommonBuffer_fileError()) << c.name;
    EXPECT_EQ("0123456789", readFile(ten_)) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder")) << c.name;
    // The two entries are ten.bin and the folder, in every row.
    EXPECT_EQ(2u, entriesIn(dir_.path())) << c.name << ": the temporary file is removed";
  }
}

// A replacement written in parts: the parts in order once it ends whole; the old file as it
// was, and no temporary file, when it is given up or a part fails to be written midway.
TEST_F(BufferFile, SaveInPartsReplacesTheFileOnlyWhenWholeAndWritten) {
  // Offset 2 and the first part take the file to 300002 bytes, below the limit of 400000. "end"
  // makes it 300005, and the second long part would reach 600005, so the failure comes after data
  // was already written.
  const std::string part(300000, 'p');
  struct Case {
    const char* name;
    bool isWhole;
    rlim_t limit;
    // Giving up is reported as RET_FAILURE by saveEnd although no system call failed, hence an
    // error of 0 in that row. After a failed append, saveEnd fails even when told that the content
    // is whole.
    RESULT appended, ended;
    int error;
  } const cases[] = {
      {"whole", true, RLIM_INFINITY, RET_SUCCESS, RET_SUCCESS, 0},
      {"given up", false, RLIM_INFINITY, RET_SUCCESS, RET_FAILURE, 0},
      {"the disk fills in a later part", true, 400000, RET_FAILURE, RET_FAILURE, EFBIG},
      {"the disk fills, then given up", false, 400000, RET_FAILURE, RET_FAILURE, EFBIG},
  };
  for (const Case& c : cases) {
    // The first row really replaces the file, so each round has to put the old content back.
    writeFile(ten_, "0123456789");
    TCommonBufferSave_t* pSave = nullptr;
    ASSERT_EQ(RET_SUCCESS, TCommonBuffer_saveBegin(ten_.c_str(), 2, &pSave)) << c.name;
    RESULT appended = RET_SUCCESS;
    {
      FileSizeLimit limit(c.limit);
      EXPECT_EQ(RET_SUCCESS, TCommonBuffer_saveAppend(pSave, part.data(), part.size())) << c.name;
      appended = TCommonBuffer_saveAppend(pSave, "end", 3);
      // Skipped once an append has failed, so that appended keeps the first failure.
      if (appended == RET_SUCCESS) appended = TCommonBuffer_saveAppend(pSave, part.data(), part.size());
    }
    EXPECT_EQ(c.appended, appended) << c.name;
    // The save is over whatever the result: saveEnd sets pSave to null on failure too, and nothing
    // is left for the caller to release.
    EXPECT_EQ(c.ended, TCommonBuffer_saveEnd(&pSave, c.isWhole)) << c.name;
    EXPECT_EQ(c.error, TCommonBuffer_fileError()) << c.name;
    EXPECT_EQ(nullptr, pSave) << c.name;
    const std::string expected = c.ended == RET_SUCCESS ? std::string(2, '\0') + part + "end" + part : "0123456789";
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts of some 600000 bytes
    // on a mismatch.
    EXPECT_TRUE(readFile(ten_) == expected) << c.name;
    EXPECT_EQ(1u, entriesIn(dir_.path())) << c.name << ": the temporary file is removed";
  }
  TCommonBufferSave_t* pSave = nullptr;
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveBegin(nullptr, 0, &pSave));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveBegin(ten_.c_str(), 0, nullptr));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveAppend(nullptr, "x", 1));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveEnd(nullptr, true));
  // pSave is still null here, as none of the refused calls above set it. Ending a save that never
  // began is refused, unlike deleting a null buffer.
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveEnd(&pSave, true));
  ASSERT_EQ(RET_SUCCESS, TCommonBuffer_saveBegin(ten_.c_str(), 0, &pSave));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveBegin(ten_.c_str(), 0, &pSave)) << "*ppSave already set";
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_saveAppend(pSave, nullptr, 1));
  // Null data is accepted when there are no bytes to take from it; the line above refuses it for
  // size 1.
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_saveAppend(pSave, nullptr, 0));
  EXPECT_EQ(RET_SUCCESS, TCommonBuffer_saveEnd(&pSave, true));
  // A save without any bytes still replaces the ten old ones when it ends whole.
  EXPECT_EQ("", readFile(ten_));
}

// A save killed by a signal it cannot catch leaves its temporary file: the next save of the same
// target removes it, and only it, once its process has gone.
TEST_F(BufferFile, ASaveRemovesTheTemporariesOfSavesWhoseProcessDied) {
  const pid_t child = fork();
  ASSERT_LE(0, child);
  // The child makes no test assertions, since a failure recorded in its copy of the process would
  // not reach the parent. It reports through the way it ends.
  if (child == 0) {
    // Killed by SIGXFSZ midway through the second part.
    struct rlimit limit = {4096, 4096};
    // The first part ends at 3000 bytes, below the limit of 4096; the second would end at 6000 and
    // crosses it.
    setrlimit(RLIMIT_FSIZE, &limit);
    // An ignored signal stays ignored across fork, and the write would then fail with EFBIG. The
    // default action ends the process, which leaves no chance to clean up.
    signal(SIGXFSZ, SIG_DFL);
    const std::string part(3000, 'p');
    TCommonBufferSave_t* pSave = nullptr;
    if (TCommonBuffer_saveBegin(ten_.c_str(), 0, &pSave) == RET_SUCCESS) {
      TCommonBuffer_saveAppend(pSave, part.data(), part.size());
      TCommonBuffer_saveAppend(pSave, part.data(), part.size());
    }
    // Reached when the signal did not come, and the parent then sees a normal exit and fails.
    // _exit also skips destructors and exit handlers, so the child cannot tear down what the
    // parent still uses.
    _exit(0);
  }
  int status = 0;
  // Waiting also reaps the child. Until then its process id would still count as existing, and its
  // temporary file would look like one in use.
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  const std::string dead = std::to_string(child);
  std::string left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
    // Temporary names consist of a dot, the target's name, the process id and a further part. The
    // dot after the id belongs to the prefix, so that id 12 does not match a file of process 123.
    if (entry.path().filename().string().rfind(".ten.bin." + dead + ".", 0) == 0) left = entry.path();
  }
  ASSERT_FALSE(left.empty()) << "the killed save's temporary file";
  // Kept: a running process's (this one's, the first process's), another target's, other names.
  const std::string kept[] = {
      dir_ / (".ten.bin." + std::to_string(getpid()) + ".7"), dir_ / ".ten.bin.1.0",
      dir_ / (".other.bin." + dead + ".0"), dir_ / (".ten.bin." + dead + ".x"), dir_ / (".ten.bin." + dead),
  };
  // Process 1 exists on every running system, so its file counts as in use. The names ending in
  // ".x" or in the bare id do not have the full form of a temporary name.
  for (const std::string& path : kept) writeFile(path, "in progress");
  // The name has the right form and the process has gone, but it is a folder, and a save must
  // leave it alone.
  std::filesystem::create_directory(dir_ / (".ten.bin." + dead + ".1"));

  const TCommonBuffer_t buffer{reinterpret_cast<unsigned char*>(const_cast<char*>("new")), 0, 3, nullptr, false};
  // This save does two jobs: it replaces ten.bin, and it clears away what the dead process left
  // for the same target.
  ASSERT_EQ(RET_SUCCESS, TCommonBuffer_save2(&buffer, ten_.c_str(), 0));
  EXPECT_EQ("new", readFile(ten_));
  EXPECT_FALSE(std::filesystem::exists(left));
  for (const std::string& path : kept) EXPECT_EQ("in progress", readFile(path)) << path;
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / (".ten.bin." + dead + ".1")));
}

TEST_F(BufferFile, SaveRefusesMissingArguments) {
  unsigned char data[] = "x";
  const TCommonBuffer_t buffer{data, 0, 1, nullptr, false};
  // Null pBegin and size 0: refused, whereas size 0 with a set pBegin saves an empty file.
  const TCommonBuffer_t empty{};
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_save2(nullptr, ten_.c_str(), 0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_save2(&empty, ten_.c_str(), 0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBuffer_save2(&buffer, nullptr, 0));
  writeFile(dir_ / "file", "");
  EXPECT_EQ(RET_FAILURE, TCommonBuffer_save2(&buffer, (dir_ / "file/below").c_str(), 0)) << "a file in the folder's place";
  EXPECT_EQ("0123456789", readFile(ten_));
}

// --- buffer queue, one thread ---

TCommonBuffer_t* bufferWith(uintptr_t id) {
  TCommonBuffer_t* pBuffer = nullptr;
  TCommonBuffer_create(&pBuffer);
  // The offset serves as a label by which a test recognises the buffer after its way through the
  // queue. The buffer holds no bytes.
  pBuffer->offset = id;
  return pBuffer;
}

int gDeleted = 0;

// Follows the contract of a delete handler: it takes the object over and sets the caller's pointer
// to null. The typed local is needed because TCommonBuffer_delete expects the address of a
// TCommonBuffer_t pointer, not of a void pointer.
RESULT countingDelete(void** ppData) {
  ++gDeleted;
  auto* pBuffer = static_cast<TCommonBuffer_t*>(*ppData);
  *ppData = nullptr;
  return TCommonBuffer_delete(&pBuffer);
}

TEST(BufferQueue, ChannelsAreSeparateFirstInFirstOut) {
  TCommonBufferQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_open(nullptr, &queue));
  for (uintptr_t id = 1; id <= 3; ++id) {
    TCommonBuffer_t* pBuffer = bufferWith(id);
    ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_inputPush(queue, &pBuffer));
    // A push that succeeds takes the buffer over, so the caller no longer has a pointer to delete.
    EXPECT_EQ(nullptr, pBuffer);
  }
  TCommonBuffer_t* pBuffer = nullptr;
  EXPECT_EQ(3u, TCommonBufferQueue_inputLength(queue));
  EXPECT_EQ(0u, TCommonBufferQueue_outputLength(queue));
  EXPECT_EQ(RET_TIMEOUT, TCommonBufferQueue_outputPop(queue, &pBuffer, 0)) << "input never shows on output";
  EXPECT_EQ(nullptr, pBuffer);
  for (uintptr_t id = 1; id <= 2; ++id) {
    // Both forms of time-out must deliver a buffer that is already queued: 0 does not wait, and -1
    // would wait without end if the channel were empty.
    ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_inputPop(queue, &pBuffer, id == 1 ? 0 : -1));
    EXPECT_EQ(id, pBuffer->offset);
    // The push also sets pBuffer back to null, which the next pop requires: it refuses an output
    // that is already set.
    ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_outputPush(queue, &pBuffer));
  }
  ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_outputPop(queue, &pBuffer, 10));
  EXPECT_EQ(1u, pBuffer->offset);
  // Id 1 has left the queue, so the caller deletes it. Id 3 is still on the input channel and id 2
  // on the output channel.
  TCommonBuffer_delete(&pBuffer);
  // One buffer left on each channel goes to the default delete handler (a leak would show).
  EXPECT_EQ(RET_SUCCESS, TCommonBufferQueue_close(&queue));
  EXPECT_EQ(0u, queue);
}

TEST(BufferQueue, CloseHandsQueuedBuffersToItsHandler) {
  gDeleted = 0;
  const TCommonBufferQueueOpenParam_t param{countingDelete};
  TCommonBufferQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_open(&param, &queue));
  // One buffer goes to the input and two to the output, so a count of 3 proves that close empties
  // both channels through the handler.
  for (auto push : {TCommonBufferQueue_inputPush, TCommonBufferQueue_outputPush, TCommonBufferQueue_outputPush}) {
    TCommonBuffer_t* pBuffer = bufferWith(1);
    ASSERT_EQ(RET_SUCCESS, push(queue, &pBuffer));
  }
  EXPECT_EQ(RET_SUCCESS, TCommonBufferQueue_close(&queue));
  EXPECT_EQ(3, gDeleted);
}

TEST(BufferQueue, RefusesMissingArguments) {
  TCommonBufferQueueHandle_t queue = 0;
  ASSERT_EQ(RET_SUCCESS, TCommonBufferQueue_open(nullptr, &queue));
  TCommonBuffer_t* pNone = nullptr;
  TCommonBuffer_t* pSet = bufferWith(1);
  for (auto push : {TCommonBufferQueue_inputPush, TCommonBufferQueue_outputPush}) {
    // A refused push leaves the buffer with the caller: pSet stays set for the pop checks below
    // and is deleted at the end.
    EXPECT_EQ(RET_INVALID_PARM, push(0, &pSet));
    EXPECT_EQ(RET_INVALID_PARM, push(queue, nullptr));
    EXPECT_EQ(RET_INVALID_PARM, push(queue, &pNone));
  }
  for (auto pop : {TCommonBufferQueue_inputPop, TCommonBufferQueue_outputPop}) {
    EXPECT_EQ(RET_INVALID_PARM, pop(0, &pNone, 0));
    EXPECT_EQ(RET_INVALID_PARM, pop(queue, nullptr, 0));
    EXPECT_EQ(RET_INVALID_PARM, pop(queue, &pSet, 0)) << "an output already set";
  }
  EXPECT_EQ(0u, TCommonBufferQueue_inputLength(0));
  EXPECT_EQ(0u, TCommonBufferQueue_outputLength(0));
  EXPECT_EQ(RET_INVALID_PARM, TCommonBufferQueue_open(nullptr, &queue));
  EXPECT_EQ(RET_SUCCESS, TCommonBufferQueue_close(&queue));
  // The first close set the handle to 0, so a second one finds no queue.
  EXPECT_EQ(RET_INVALID_PARM, TCommonBufferQueue_close(&queue));
  TCommonBuffer_delete(&pSet);
}

}  // namespace
