// The value tree: conversions, lookups that create what they miss, first-wins keys, element
// growth and removal, moves, clones and argument checks.
#include <math.h>
#include <stdint.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "jot_testing.h"

namespace {

using jottest::JsonTest;
using jottest::Tree;

// Adds nothing to the base fixture except a suite name of its own in the test output.
class ValueTest : public JsonTest {};

// The expected values show that the conversions are not symmetric. true gives the integer 1 but
// the float 0.0, and a float gives false even when it is not zero. A float becomes an integer by
// cutting toward zero, so -2.7 gives -2, and one too large for the integer stops at the nearest
// limit. The string "7" is not parsed and gives 0.
TEST_F(ValueTest, ConversionsGiveTheNeutralAnswerForOtherTypes) {
  struct Case {
    const char* pText;
    bool asBoolean;
    double asFloat;
    // The rows with INT64_MAX and INT64_MIN need an ssize_t of 64 bits.
    ssize_t asInteger;
  };
  const Case cases[] = {
      {"null", false, 0.0, 0},
      {"true", true, 0.0, 1},
      {"false", false, 0.0, 0},
      {"0", false, 0.0, 0},
      {"-3", true, -3.0, -3},
      {"1.0", false, 1.0, 1},
      {"-2.7", false, -2.7, -2},
      {"1e300", false, 1e300, INT64_MAX},
      {"-1e300", false, -1e300, INT64_MIN},
      {"\"7\"", false, 0.0, 0},
      {"[1]", false, 0.0, 0},
      {"{\"a\":1}", false, 0.0, 0},
  };
  for (const Case& c : cases) {
    Tree tree;
    TJsonValue_t* pValue = read(c.pText, tree);
    EXPECT_EQ(TJsonValue_asBoolean(pValue), c.asBoolean) << c.pText;
    EXPECT_EQ(TJsonValue_asFloat(pValue), c.asFloat) << c.pText;
    EXPECT_EQ(TJsonValue_asInteger(pValue), c.asInteger) << c.pText;
  }
  // JSON text has no way to write NaN, so this node is filled in by hand on the stack. NaN
  // compares false with every limit, so clamping by range alone would let it through to a cast
  // that C leaves undefined; it needs its own answer, 0.
  TJsonValue_t nan = {};
  nan.type = TJsonValueType_Float;
  nan.holder._float = NAN;
  EXPECT_EQ(TJsonValue_asInteger(&nan), 0);
  EXPECT_FALSE(TJsonValue_asBoolean(nullptr));
  EXPECT_EQ(TJsonValue_asString(nullptr), nullptr);
}

TEST_F(ValueTest, MemberCreatesWhatItMissesAndMember2OnlyLooks) {
  Tree tree;
  read("{\"gain\":2}", tree);
  // This has to run before the creating lookup below, which adds the key for good.
  EXPECT_EQ(TJsonValue_member2(tree.p, "enable"), nullptr);
  TJsonValue_t* pEnable = TJsonValue_member(tree.p, "enable");
  ASSERT_NE(pEnable, nullptr);
  EXPECT_EQ(pEnable->type, TJsonValueType_Null);
  // Getting the same pointer back shows that the new null node was stored in the object, not
  // handed out detached.
  EXPECT_EQ(TJsonValue_member2(tree.p, "enable"), pEnable);
  EXPECT_EQ(TJsonValue_size(tree.p), 2u);
  EXPECT_EQ(compact(tree.p), "{\"gain\":2,\"enable\":null}");

  Tree null;
  ASSERT_EQ(TJsonValue_createNull(&null.p), RET_SUCCESS);
  // The looking call leaves a null as it is, while the creating call below turns the same node
  // into an object.
  EXPECT_EQ(TJsonValue_member2(null.p, "a"), nullptr);
  EXPECT_EQ(null->type, TJsonValueType_Null);
  ASSERT_NE(TJsonValue_member(null.p, "a"), nullptr);
  EXPECT_EQ(null->type, TJsonValueType_Object);

  Tree number;
  read("5", number);
  // Only a null is turned into an object on demand. A number is refused, so a wrong path cannot
  // wipe out a value.
  EXPECT_EQ(TJsonValue_member(number.p, "a"), nullptr);
  EXPECT_EQ(TJsonValue_member(tree.p, ""), nullptr);
  EXPECT_EQ(TJsonValue_member(tree.p, nullptr), nullptr);
  EXPECT_EQ(TJsonValue_addIntegerToObject(number.p, "a", 1), RET_INVALID_PARM);
  EXPECT_EQ(TJsonValue_addIntegerToObject(tree.p, "", 1), RET_INVALID_PARM);
  // The refused calls with an empty or null key must not have left a member behind.
  EXPECT_EQ(compact(tree.p), "{\"gain\":2,\"enable\":null}");
}

TEST_F(ValueTest, ALookupOnANullWithACommentKeepsTheComment) {
  Tree tree;
  // The newline ends the line comment; without it the closing brace would belong to the comment
  // and the object would stay open.
  read("{\"a\": null // fill me\n}", tree);
  TJsonValue_t* pA = TJsonValue_member2(tree.p, "a");
  // Indexing the null retypes it to an array. Unlike an explicit retype or assignment, this must
  // leave the comment in place.
  ASSERT_NE(TJsonValue_item(pA, 0), nullptr);
  EXPECT_STREQ(pA->pComment, "// fill me");
}

// The first member with a key wins every lookup, replacement and removal, in small objects
// (scanned) and large ones (indexed) alike.
TEST_F(ValueTest, DuplicateKeysFirstWins) {
  // With the two "a" members the object has 2 members in one pass and 42 in the other, one for
  // each way of looking up.
  for (int fillers : {0, 40}) {
    std::string text = "{";
    for (int i = 0; i < fillers; ++i) text += "\"f" + std::to_string(i) + "\":0,";
    text += "\"a\":1,\"a\":2}";
    Tree tree;
    read(text, tree);
    EXPECT_EQ(TJsonValue_asInteger(TJsonValue_member2(tree.p, "a")), 1) << fillers;
    // Adding under an existing key replaces the first match, so the size checked below stays at
    // fillers + 2.
    ASSERT_EQ(TJsonValue_addIntegerToObject(tree.p, "a", 5), RET_SUCCESS);
    EXPECT_EQ(TJsonValue_asInteger(TJsonValue_member2(tree.p, "a")), 5);
    EXPECT_EQ(TJsonValue_size(tree.p), static_cast<size_t>(fillers + 2));
    ASSERT_EQ(TJsonValue_removeMemberFromObject(tree.p, "a"), RET_SUCCESS);
    // With the first "a" gone, the second one, still 2, must become the one that lookups find. An
    // index that merely dropped the key would lose it.
    EXPECT_EQ(TJsonValue_asInteger(TJsonValue_member2(tree.p, "a")), 2);
    ASSERT_EQ(TJsonValue_removeMemberFromObject(tree.p, "a"), RET_SUCCESS);
    EXPECT_EQ(TJsonValue_removeMemberFromObject(tree.p, "a"), RET_OUT_OF_RANGE);
    EXPECT_EQ(TJsonValue_size(tree.p), static_cast<size_t>(fillers));
  }
}

// Random adds, lookups and removals on a large object holding duplicate keys agree with a scan
// of its members in order.
TEST_F(ValueTest, LargeObjectLookupsAgreeWithAScanInOrder) {
  // Builds 120 members from 60 even keys, k0 to k118, each present twice: value 0 in the first
  // pass and 1 in the second. The text ends with a comma before the brace, so the reader has to
  // accept a trailing comma.
  std::string text = "{";
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < 60; ++i) text += "\"k" + std::to_string(i * 2) + "\":" + std::to_string(pass) + ",";
  text += "}";
  Tree tree;
  read(text, tree);
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // The reference answer goes through the members by position and does not use the lookup under
  // test. It returns the node itself, so the comparison tells two duplicates apart even when their
  // values are equal.
  auto firstByScan = [&](const std::string& key) -> TJsonValue_t* {
    for (size_t i = 0; i < TJsonValue_size(tree.p); ++i)
      if (key == TJsonValue_memberKey(tree.p, i)) return tree->holder.pObject->pPairs[i].pValue;
    return nullptr;
  };
  for (int round = 0; round < 3000; ++round) {
    // Keys run from k0 to k159, so the odd ones and those from k120 up are missing at first. That
    // brings in failed lookups and fresh inserts as well as hits.
    std::string key = "k" + std::to_string(random() % 160);
    switch (random() % 4) {
      case 0:
        ASSERT_NE(TJsonValue_member(tree.p, key.c_str()), nullptr);
        break;
      case 1:
        ASSERT_EQ(TJsonValue_addIntegerToObject(tree.p, key.c_str(), round), RET_SUCCESS);
        break;
      case 2:
        // The result is ignored because the key may well be absent at this point.
        TJsonValue_removeMemberFromObject(tree.p, key.c_str());
        break;
      default:
        EXPECT_EQ(TJsonValue_member2(tree.p, key.c_str()), firstByScan(key)) << key;
    }
  }
  // A last sweep checks every key that can occur, since the random rounds compare only the key
  // drawn in about a quarter of the steps.
  for (int i = 0; i < 160; ++i) {
    std::string key = "k" + std::to_string(i);
    EXPECT_EQ(TJsonValue_member2(tree.p, key.c_str()), firstByScan(key)) << key;
  }
}

TEST_F(ValueTest, ItemGrowsWithNullsAndRemovalMovesElementsWhole) {
  Tree tree;
  read("[1, 2]", tree);
  // Asking for index 5 in an array of two fills indexes 2 to 5 with nulls, giving six elements.
  ASSERT_NE(TJsonValue_item(tree.p, 5), nullptr);
  EXPECT_EQ(compact(tree.p), "[1,2,null,null,null,null]");
  // The typed getter grows the array too: reading index 7 leaves eight elements, and the new null
  // reads as 0.0.
  EXPECT_EQ(TJsonValue_itemAsFloat(tree.p, 7), 0.0);
  EXPECT_EQ(TJsonValue_size(tree.p), 8u);
  // Growing to hold index SIZE_MAX would need SIZE_MAX + 1 elements, which wraps to 0. With
  // SIZE_MAX / 16 the count still fits, but its size in bytes wraps once an element takes 16 bytes
  // or more. Both must be refused before anything changes.
  EXPECT_EQ(TJsonValue_item(tree.p, SIZE_MAX), nullptr);
  EXPECT_EQ(TJsonValue_item(tree.p, SIZE_MAX / 16), nullptr);
  EXPECT_EQ(TJsonValue_size(tree.p), 8u);

  Tree mixed;
  read("[1, \"a\" /* kept */, true]", mixed);
  // The array has three elements, so index 3 is the first one past the end.
  EXPECT_EQ(TJsonValue_removeItemFromArray(mixed.p, 3), RET_OUT_OF_RANGE);
  ASSERT_EQ(TJsonValue_removeItemFromArray(mixed.p, 0), RET_SUCCESS);
  // The comment has to move down together with its element; shifting only the values would leave
  // it on the wrong one or lose it.
  EXPECT_EQ(compact(mixed.p), "[\"a\" /* kept */,true]");
  EXPECT_EQ(TJsonValue_removeItemFromArray(tree.p, 0) == RET_SUCCESS, true);

  Tree object;
  read("{}", object);
  // An object is not retyped by an index, just as a number is not retyped by a key.
  EXPECT_EQ(TJsonValue_item(object.p, 0), nullptr);
  EXPECT_EQ(TJsonValue_removeItemFromArray(object.p, 0), RET_INVALID_PARM);
  EXPECT_EQ(TJsonValue_addIntegerToArray(object.p, 1), RET_INVALID_PARM);
}

TEST_F(ValueTest, AppendsGrowAnArrayOneElementAtATime) {
  Tree tree;
  ASSERT_EQ(TJsonValue_createNull(&tree.p), RET_SUCCESS);
  // The first append finds a null node and turns it into an array; the others grow it.
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(TJsonValue_addIntegerToArray(tree.p, i), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_addStringToArray(tree.p, "end"), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_addBooleanToArray(tree.p, true), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_addFloatToArray(tree.p, 0.5), RET_SUCCESS);
  // The size is checked before the getters run, because a getter past the end would add elements
  // and hide a missing append.
  EXPECT_EQ(TJsonValue_size(tree.p), 1003u);
  EXPECT_EQ(TJsonValue_itemAsInteger(tree.p, 999), 999);
  EXPECT_STREQ(TJsonValue_itemAsString(tree.p, 1000), "end");
  EXPECT_TRUE(TJsonValue_itemAsBoolean(tree.p, 1001));
  EXPECT_EQ(TJsonValue_itemAsFloat(tree.p, 1002), 0.5);
}

// A cleaned container is an empty one of its type, usable by every call that takes one.
TEST_F(ValueTest, ACleanedContainerIsEmptyAndStillGrows) {
  // Both texts hold nested containers, so cleaning has to release whole subtrees and not just a
  // flat list.
  for (const char* text : {"[1, [2], {\"a\": 3}]", "{\"a\": [1], \"b\": {\"c\": \"d\"}}"}) {
    SCOPED_TRACE(text);
    Tree tree;
    read(text, tree);
    const auto type = tree->type;
    ASSERT_EQ(TJsonValue_clean(tree.p), RET_SUCCESS);
    EXPECT_EQ(tree->type, type);
    EXPECT_EQ(TJsonValue_size(tree.p), 0u);
    EXPECT_TRUE(TJsonValue_isEmpty(tree.p));
    EXPECT_EQ(compact(tree.p), type == TJsonValueType_Array ? "[]" : "{}");
    // Cloning is tried while the container is empty, before the calls below make it grow again.
    Tree copy;
    ASSERT_EQ(TJsonValue_clone(tree.p, &copy.p), RET_SUCCESS);
    EXPECT_EQ(TJsonValue_size(copy.p), 0u);
    if (type == TJsonValueType_Array) {
      ASSERT_EQ(TJsonValue_addIntegerToArray(tree.p, 7), RET_SUCCESS);
      EXPECT_EQ(compact(tree.p), "[7]");
    } else {
      ASSERT_NE(TJsonValue_member(tree.p, "x"), nullptr);
      EXPECT_EQ(TJsonValue_size(tree.p), 1u);
    }
  }
}

// A string created from "" is a String node without text: asString gives null, isEmpty is still
// false, and it is written as null. An empty string read from a document differs, as it keeps a
// real "" and is written as such.
TEST_F(ValueTest, AStringFromAnEmptyTextHasNoText) {
  Tree tree, copy;
  ASSERT_EQ(TJsonValue_createString("", &tree.p), RET_SUCCESS);
  EXPECT_EQ(TJsonValue_asString(tree.p), nullptr);
  EXPECT_FALSE(TJsonValue_isEmpty(tree.p));
  ASSERT_EQ(TJsonValue_clone(tree.p, &copy.p), RET_SUCCESS);
  EXPECT_EQ(copy->type, TJsonValueType_String);
  EXPECT_EQ(TJsonValue_asString(copy.p), nullptr);
  EXPECT_EQ(compact(tree.p), "null");

  Tree read_;
  read("\"\"", read_);
  EXPECT_STREQ(TJsonValue_asString(read_.p), "");
  EXPECT_EQ(compact(read_.p), "\"\"");
}

TEST_F(ValueTest, ChangesInPlaceDropCommentsAndClonesCarryNone) {
  Tree tree;
  read("{\"a\": [1, 2] /* c */, \"b\": 3 // d\n}", tree);
  TJsonValue_t* pA = TJsonValue_member2(tree.p, "a");
  // Retyping to the type the node already has is not a no-op: the two elements go, and so does the
  // comment.
  ASSERT_EQ(TJsonValue_to(pA, TJsonValueType_Array), RET_SUCCESS);
  EXPECT_EQ(TJsonValue_size(pA), 0u);
  EXPECT_EQ(pA->pComment2, nullptr);
  TJsonValue_t* pB = TJsonValue_member2(tree.p, "b");
  EXPECT_STREQ(pB->pComment, "// d");

  Tree copy;
  ASSERT_EQ(TJsonValue_clone(tree.p, &copy.p), RET_SUCCESS);
  // At this point the source still holds "// d" on its member "b", so its absence here comes from
  // the clone and not from an earlier change.
  EXPECT_EQ(compact(copy.p), "{\"a\":[],\"b\":3}");
  ASSERT_EQ(TJsonValue_assignAsInteger(pB, 4), RET_SUCCESS);
  EXPECT_EQ(pB->pComment, nullptr);

  ASSERT_EQ(TJsonValue_assignAsString(pB, "text"), RET_SUCCESS);
  // The argument points into the node being changed. Releasing the old text before copying the new
  // one would read freed memory.
  ASSERT_EQ(TJsonValue_assignAsString(pB, TJsonValue_asString(pB)), RET_SUCCESS); // its own text
  EXPECT_STREQ(TJsonValue_asString(pB), "text");
  EXPECT_EQ(TJsonValue_swap(pB, pB), RET_INVALID_PARM);
  // create2 refills the node the handle points to, so the tree shows the new object without any
  // add call.
  ASSERT_EQ(TJsonValue_create2(TJsonValueType_Object, &pB), RET_SUCCESS);
  EXPECT_EQ(compact(tree.p), "{\"a\":[],\"b\":{}}");
}

TEST_F(ValueTest, MovedTreesAreDesignatedByTheCallersHandle) {
  Tree tree;
  read("{\"a\": 1, \"b\": 2}", tree);
  // Remembered so that the test can tell a refilled member from a replaced node.
  TJsonValue_t* pOld = TJsonValue_member2(tree.p, "a");
  TJsonValue_t* pNew = nullptr;
  ASSERT_EQ(TJsonValue_createString("x", &pNew), RET_SUCCESS);
  // The handle is passed by address so that the call can redirect it. Afterwards pNew names a node
  // owned by the tree and must not be deleted separately.
  ASSERT_EQ(TJsonValue_addValueToObject(tree.p, "a", &pNew), RET_SUCCESS);
  EXPECT_EQ(pNew, pOld); // the member keeps its node and its place
  EXPECT_EQ(compact(tree.p), "{\"a\":\"x\",\"b\":2}");

  Tree list;
  ASSERT_EQ(TJsonValue_create(TJsonValueType_Array, &list.p), RET_SUCCESS);
  TJsonValue_t* pItem = nullptr;
  ASSERT_EQ(TJsonValue_createInteger(9, &pItem), RET_SUCCESS);
  ASSERT_EQ(TJsonValue_addValueToArray(list.p, &pItem), RET_SUCCESS);
  EXPECT_EQ(pItem, TJsonValue_item(list.p, 0));
  EXPECT_EQ(TJsonValue_addValueToArray(list.p, &pItem), RET_INVALID_PARM); // its own element
  // Adding the list to itself would make a cycle, and any walk down the tree would then never end.
  EXPECT_EQ(TJsonValue_addValueToArray(list.p, &list.p), RET_INVALID_PARM);
  EXPECT_EQ(compact(list.p), "[9]");
}

// A read tree keeps each container's keys, texts and member nodes in the container's own
// allocation; every change must work on it as on a built tree (the address sanitizer checks the
// frees).
TEST_F(ValueTest, ReadTreesChangeLikeBuiltOnes) {
  // The escaped quote makes the stored text shorter than its source, and the nested list and
  // object bring in containers below the root.
  const char* pDocument = "{\"s\": \"text\", \"e\": \"a\\\"b\", \"list\": [\"x\", \"y\", 1], \"o\": {\"k\": \"v\"}}";
  struct Case {
    const char* pName;
    std::function<void(TJsonValue_t*)> change;
    const char* pAfter;
  };
  const Case cases[] = {
      {"replace a text", [](TJsonValue_t* p) { TJsonValue_addStringToObject(p, "s", "new"); },
       R"({"s":"new","e":"a\"b","list":["x","y",1],"o":{"k":"v"}})"},
      {"remove members", [](TJsonValue_t* p) { TJsonValue_removeMemberFromObject(p, "s"); TJsonValue_removeMemberFromObject(p, "o"); },
       R"({"e":"a\"b","list":["x","y",1]})"},
      {"swap a member's text away",
       [](TJsonValue_t* p) {
         // The swap hands the text from the read tree to other, whose value is then added to the
         // list. The result is compared after other has gone out of scope, so the list element
         // must not depend on it.
         Tree other;
         TJsonValue_createInteger(5, &other.p);
         TJsonValue_swap(TJsonValue_member2(p, "s"), other.p);
         TJsonValue_addStringToArray(TJsonValue_member2(p, "list"), TJsonValue_asString(other.p));
       },
       R"({"s":5,"e":"a\"b","list":["x","y",1,"text"],"o":{"k":"v"}})"},
      {"move a tree into a member",
       [](TJsonValue_t* p) {
         TJsonValue_t* pNew = nullptr;
         TJsonValue_createString("moved", &pNew);
         TJsonValue_addValueToObject(p, "e", &pNew);
       },
       R"({"s":"text","e":"moved","list":["x","y",1],"o":{"k":"v"}})"},
      {"grow and shrink a read array",
       [](TJsonValue_t* p) {
         TJsonValue_t* pList = TJsonValue_member2(p, "list");
         // The list starts with three elements, so the new ones take indexes 3 to 22. Removing
         // index 3 twenty times takes out exactly those, as the rest move down each time. Removing
         // index 0 then drops "x" and leaves "y" and 1.
         for (int i = 0; i < 20; ++i) TJsonValue_addIntegerToArray(pList, i);
         for (int i = 0; i < 20; ++i) TJsonValue_removeItemFromArray(pList, 3);
         TJsonValue_removeItemFromArray(pList, 0);
       },
       R"({"s":"text","e":"a\"b","list":["y",1],"o":{"k":"v"}})"},
      {"grow a read object",
       [](TJsonValue_t* p) {
         // The object grows from 4 to 24 members and shrinks back, and the original four must keep
         // their order and values.
         for (int i = 0; i < 20; ++i) TJsonValue_addIntegerToObject(p, ("m" + std::to_string(i)).c_str(), i);
         for (int i = 0; i < 20; ++i) TJsonValue_removeMemberFromObject(p, ("m" + std::to_string(i)).c_str());
         TJsonValue_to(TJsonValue_member2(p, "o"), TJsonValueType_Array);
       },
       R"({"s":"text","e":"a\"b","list":["x","y",1],"o":[]})"},
      {"walk into and retype",
       [](TJsonValue_t* p) {
         TJsonValue_t* pFound = nullptr;
         // The path leads to the string "v" inside the nested object, which is then retyped to a
         // float in place.
         TJsonPath(p, "o/k", &pFound);
         TJsonValue_assignAsFloat(pFound, 0.5);
         TJsonValue_assignAsString(TJsonValue_item(TJsonValue_member2(p, "list"), 1), "z");
       },
       R"({"s":"text","e":"a\"b","list":["x","z",1],"o":{"k":0.5}})"},
  };
  for (const Case& c : cases) {
    Tree tree, copy;
    // Each case starts from a freshly read tree, so no change can lean on the one before it.
    read(pDocument, tree);
    c.change(tree.p);
    EXPECT_EQ(compact(tree.p), c.pAfter) << c.pName;
    // The clone must come out the same as the changed tree, including the parts that were not
    // touched since reading.
    ASSERT_EQ(TJsonValue_clone(tree.p, &copy.p), RET_SUCCESS);
    EXPECT_EQ(compact(copy.p), c.pAfter) << c.pName;
  }
}

TEST_F(ValueTest, MissingArgumentsAreRefused) {
  Tree tree;
  read("{\"a\":[1]}", tree);
  // A second handle to the same tree. It serves both as a handle already in use and as the value
  // for assigning a tree to itself.
  TJsonValue_t* pSet = tree.p;
  // Refused calls must leave this handle null: later rows rely on it, and nothing would free a
  // node left in it.
  TJsonValue_t* pNone = nullptr;
  // The lambdas capture by reference and run in order against one tree, so a call that wrongly
  // succeeded would also disturb the rows after it.
  const std::vector<std::pair<const char*, std::function<int()>>> calls = {
      {"create into a set handle", [&] { return TJsonValue_createNull(&pSet); }},
      {"create of no type", [&] { return TJsonValue_create(static_cast<TJsonValueType_t>(9), &pNone); }},
      {"createString of NULL", [&] { return TJsonValue_createString(nullptr, &pNone); }},
      {"create2 of no node", [&] { return TJsonValue_create2(TJsonValueType_Null, &pNone); }},
      {"clone of NULL", [&] { return TJsonValue_clone(nullptr, &pNone); }},
      {"clone into a set handle", [&] { return TJsonValue_clone(tree.p, &pSet); }},
      {"delete of NULL", [&] { return TJsonValue_delete(nullptr); }},
      {"to of no type", [&] { return TJsonValue_to(tree.p, static_cast<TJsonValueType_t>(-1)); }},
      {"assign of nothing", [&] { return TJsonValue_assign(tree.p, &pNone); }},
      {"assign to itself", [&] { return TJsonValue_assign(tree.p, &pSet); }},
      {"assignAsString of NULL", [&] { return TJsonValue_assignAsString(tree.p, nullptr); }},
      {"addValueToObject of nothing", [&] { return TJsonValue_addValueToObject(tree.p, "b", &pNone); }},
      {"removeMember of a non-object", [&] { return TJsonValue_removeMemberFromObject(TJsonValue_member2(tree.p, "a"), "a"); }},
      {"addStringToArray of NULL", [&] { return TJsonValue_addStringToArray(TJsonValue_member2(tree.p, "a"), nullptr); }},
  };
  for (const auto& [pName, call] : calls) EXPECT_EQ(call(), RET_INVALID_PARM) << pName;
  // The refused create and clone must not have overwritten the handle, which would lose the tree
  // it names.
  EXPECT_EQ(pSet, tree.p);
  // A handle that holds null can be deleted without error, unlike the missing handle in the table
  // above.
  EXPECT_EQ(TJsonValue_delete(&pNone), RET_SUCCESS);
  // A valid call with an absent key gets a different code from a bad argument, so callers can tell
  // the two apart.
  EXPECT_EQ(TJsonValue_removeMemberFromObject(tree.p, "zz"), RET_OUT_OF_RANGE);
  EXPECT_EQ(compact(tree.p), "{\"a\":[1]}");
}

TEST_F(ValueTest, TreesDeeperThanTheLimitAreNotClonedOrWritten) {
  Tree tree;
  ASSERT_EQ(TJsonValue_createNull(&tree.p), RET_SUCCESS);
  TJsonValue_t* pAt = tree.p;
  // Each step turns the current null into an array with one null element and moves into it. This
  // gives TJSON_DEPTH_MAX + 1 nested arrays around a null, and shows that lookups can build a tree
  // deeper than clone accepts.
  for (int i = 0; i < TJSON_DEPTH_MAX + 1; ++i) pAt = TJsonValue_item(pAt, 0);
  Tree copy;
  EXPECT_EQ(TJsonValue_clone(tree.p, &copy.p), RET_OUT_OF_RANGE);
  // A clone that gives up partway must not hand out a partial tree.
  EXPECT_EQ(copy.p, nullptr);
  char* pText = nullptr;
  // The writer reports the same excess depth as RET_FAILURE, not RET_OUT_OF_RANGE as the clone
  // does, and leaves the text pointer null.
  EXPECT_EQ(TJsonWriter_stringify(compact_, tree.p, &pText), RET_FAILURE);
  EXPECT_EQ(pText, nullptr);
}

} // namespace
