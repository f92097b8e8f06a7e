/*
 * Converts between plain-value models and the section queues of the ini library, and runs its
 * reader and writer for the tests. A model goes through build() into a queue and through render()
 * to text; parse() and dump() lead back from text to a model. Each parse() or render() opens a
 * handle for that one call and closes it again. Failures in this plumbing are reported as
 * GoogleTest failures, while the reader's or writer's own answer is returned for the caller to
 * judge.
 */
#include "cfgsect_testing.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

namespace ini_test {

namespace {

// A NULL text prints without quotes, so it cannot be mistaken for the string "NULL".
void printText(const Text& text, std::ostream* pOut) {
  if (text)
    *pOut << testing::PrintToString(*text);
  else
    *pOut << "NULL";
}

// Keeps NULL and empty apart: nullopt gives a null pointer, an empty text an allocated empty
// string. read() is the inverse.
char* copy(const Text& text) { return text ? strdup(text->c_str()) : nullptr; }

Text read(const char* pText) { return pText ? Text(pText) : std::nullopt; }

// Calls visit on every item, taking it from the front and putting it back.
template <typename T, typename Visit>
void rotate(TCommonDQueueHandle_t hQueue, Visit visit) {
  // Taken once before the loop, since each item goes back into the same queue and its length never
  // falls. A, B, C becomes B, C, A after one step and is in order again after three.
  const size_t length = TCommonDQueue_length(hQueue);
  for (size_t i = 0; i < length; ++i) {
    void* pData = nullptr;
    ASSERT_EQ(TCommonDQueue_popFront(hQueue, &pData), RET_SUCCESS);
    visit(static_cast<T*>(pData));
    ASSERT_EQ(TCommonDQueue_pushBack(hQueue, &pData), RET_SUCCESS);
  }
}

}  // namespace

void PrintTo(const Member& member, std::ostream* pOut) {
  *pOut << "{";
  printText(member.key, pOut);
  *pOut << " = ";
  printText(member.value, pOut);
  if (member.comment) {
    *pOut << " ";
    printText(member.comment, pOut);
  }
  *pOut << "}";
}

void PrintTo(const Section& section, std::ostream* pOut) {
  *pOut << "\n  [";
  printText(section.header, pOut);
  *pOut << "]";
  for (const auto& comment : section.comments) *pOut << " " << testing::PrintToString(comment);
  for (const auto& member : section.members) {
    *pOut << " ";
    PrintTo(member, pOut);
  }
}

std::string caseName(const char* pDescription) {
  std::string name;
  // The cast matters because isalnum is undefined for negative values, which a plain char may
  // hold.
  for (const char* p = pDescription; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

Queue::Queue() {
  // With this delete function, closing the queue also frees the sections left in it.
  const TCommonDQueueOpenParam_t param = {TInitializationSection_deleteData, false};
  EXPECT_EQ(TCommonDQueue_open(&param, &handle_), RET_SUCCESS);
}

Queue::~Queue() { EXPECT_EQ(TCommonDQueue_close(&handle_), RET_SUCCESS); }

void build(const Model& model, TCommonDQueueHandle_t hQueue) {
  for (const auto& section : model) {
    TInitializationSection_t* pSection = nullptr;
    ASSERT_EQ(TInitializationSection_create(&pSection), RET_SUCCESS);
    pSection->pHeader = copy(section.header);
    for (const auto& comment : section.comments) {
      // pushBack takes the address of a void pointer, hence the variable.
      void* pText = strdup(comment.c_str());
      ASSERT_EQ(TCommonDQueue_pushBack(pSection->hComment, &pText), RET_SUCCESS);
    }
    for (const auto& member : section.members) {
      TInitializationMember_t* pMember = nullptr;
      ASSERT_EQ(TInitializationMember_create(&pMember), RET_SUCCESS);
      pMember->pKey = copy(member.key);
      pMember->pValue = copy(member.value);
      pMember->pComment = copy(member.comment);
      void* pData = pMember;
      ASSERT_EQ(TCommonDQueue_pushBack(pSection->hMember, &pData), RET_SUCCESS);
    }
    void* pData = pSection;
    ASSERT_EQ(TCommonDQueue_pushBack(hQueue, &pData), RET_SUCCESS);
  }
}

Model dump(TCommonDQueueHandle_t hQueue) {
  Model model;
  rotate<TInitializationSection_t>(hQueue, [&model](TInitializationSection_t* pSection) {
    // The reference stays valid because the model does not grow again until both inner loops are
    // done.
    Section& section = model.emplace_back();
    section.header = read(pSection->pHeader);
    rotate<char>(pSection->hComment, [&section](char* pText) { section.comments.emplace_back(pText); });
    rotate<TInitializationMember_t>(pSection->hMember, [&section](TInitializationMember_t* pMember) {
      section.members.push_back({read(pMember->pKey), read(pMember->pValue), read(pMember->pComment)});
    });
  });
  return model;
}

RESULT parse(std::string_view text, TCommonDQueueHandle_t hQueue) {
  TInitializationReaderHandle_t hReader = 0;
  EXPECT_EQ(TInitializationReader_open(&hReader), RET_SUCCESS);
  // The text lies in a block of its own so that a read past its end shows up under ASan.
  auto* pBytes = static_cast<unsigned char*>(std::malloc(text.size() + 1));
  std::memcpy(pBytes, text.data(), text.size());
  pBytes[text.size()] = '\0';
  // The size leaves out the terminator, so the reader must go by the size; NULs inside the text
  // are passed on as they are.
  TCommonBuffer_t buffer = {pBytes, 0, text.size(), nullptr, false};
  const RESULT result = TInitializationReader_parse(hReader, &buffer, hQueue);
  // Freed before anyone looks at the sections, so they must hold copies and not point into the
  // text.
  std::free(pBytes);
  EXPECT_EQ(TInitializationReader_close(&hReader), RET_SUCCESS);
  return result;
}

RESULT render(TCommonDQueueHandle_t hQueue, std::string* pText) {
  TInitializationWriterHandle_t hWriter = 0;
  EXPECT_EQ(TInitializationWriter_open(&hWriter), RET_SUCCESS);
  TCommonBuffer_t buffer = {};
  const RESULT result = TInitializationWriter_serialize(hWriter, hQueue, &buffer);
  // Copied by size before the buffer is cleared; when nothing was delivered, assign gets an empty
  // literal instead of a null pointer.
  pText->assign(buffer.pBegin ? reinterpret_cast<const char*>(buffer.pBegin) : "", buffer.size);
  TCommonBuffer_clear(&buffer);
  EXPECT_EQ(TInitializationWriter_close(&hWriter), RET_SUCCESS);
  return result;
}

}  // namespace ini_test
