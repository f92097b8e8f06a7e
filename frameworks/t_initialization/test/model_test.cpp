// Members and sections: creation and release.
#include <cstring>

#include <gtest/gtest.h>

#include "t_initialization.h"

namespace {

// Checks creation and release of members and sections through the public calls, including NULL
// arguments, pointers already set and repeated deletes. Parts are filled in by hand, as the reader
// would do, and the deletes must then release them.
TEST(ModelTest, MemberCreateAndDelete) {
  EXPECT_EQ(TInitializationMember_create(nullptr), RET_INVALID_PARM);
  TInitializationMember_t* pMember = nullptr;
  ASSERT_EQ(TInitializationMember_create(&pMember), RET_SUCCESS);
  EXPECT_EQ(pMember->pKey, nullptr);
  EXPECT_EQ(pMember->pValue, nullptr);
  EXPECT_EQ(pMember->pComment, nullptr);
  TInitializationMember_t* pSame = pMember;
  // Creating into a set pointer must fail and leave it untouched, or the first member would leak.
  EXPECT_EQ(TInitializationMember_create(&pMember), RET_INVALID_PARM);
  EXPECT_EQ(pMember, pSame);
  // Texts come from strdup because delete passes them to free; a literal would not do.
  pMember->pKey = strdup("k");
  pMember->pValue = strdup("v");
  pMember->pComment = strdup("# c");
  EXPECT_EQ(TInitializationMember_delete(&pMember), RET_SUCCESS);
  EXPECT_EQ(pMember, nullptr);
  // The pointer is NULL by now, so this delete has nothing to release and still succeeds.
  EXPECT_EQ(TInitializationMember_delete(&pMember), RET_SUCCESS);
  EXPECT_EQ(TInitializationMember_delete(nullptr), RET_SUCCESS);
}

TEST(ModelTest, SectionOwnsItsParts) {
  EXPECT_EQ(TInitializationSection_create(nullptr), RET_INVALID_PARM);
  TInitializationSection_t* pSection = nullptr;
  ASSERT_EQ(TInitializationSection_create(&pSection), RET_SUCCESS);
  EXPECT_EQ(pSection->pHeader, nullptr);
  EXPECT_EQ(TInitializationSection_create(&pSection), RET_INVALID_PARM);
  pSection->pHeader = strdup("SS");
  void* pComment = strdup("# c");
  ASSERT_EQ(TCommonDQueue_pushBack(pSection->hComment, &pComment), RET_SUCCESS);
  TInitializationMember_t* pMember = nullptr;
  ASSERT_EQ(TInitializationMember_create(&pMember), RET_SUCCESS);
  // Value and comment stay NULL, so the release of a partly filled member is covered too.
  pMember->pKey = strdup("k");
  void* pData = pMember;
  ASSERT_EQ(TCommonDQueue_pushBack(pSection->hMember, &pData), RET_SUCCESS);
  // Everything the section holds is freed with it (ASan reports a leak otherwise).
  EXPECT_EQ(TInitializationSection_delete(&pSection), RET_SUCCESS);
  EXPECT_EQ(pSection, nullptr);
  EXPECT_EQ(TInitializationSection_delete(&pSection), RET_SUCCESS);
  EXPECT_EQ(TInitializationSection_deleteData(nullptr), RET_SUCCESS);
}

}  // namespace
