// Intrusive singly linked list. An item's link is its first word, declared `void *p_next` by
// every record type, so the link is always read and written as the `void *` it is.
#include "cam_list.h"

#include "fw_assert.h"

namespace {

void *&link(void *item) { return *static_cast<void **>(item); }

}  // namespace

extern "C" {

List *ListInit(List *list) {
  FW_ASSERT(list != nullptr);
  list->p_next = nullptr;
  return list;
}

void ListPrepareItem(void *item) {
  FW_ASSERT(item != nullptr);
  link(item) = nullptr;
}

void *ListHead(List *list) {
  FW_ASSERT(list != nullptr);
  return list->p_next;
}

void *ListTail(List *list) {
  FW_ASSERT(list != nullptr);
  void *item = list->p_next;
  if (!item) return nullptr;
  while (link(item)) item = link(item);
  return item;
}

int ListEmpty(List *list) {
  FW_ASSERT(list != nullptr);
  return list->p_next == nullptr;
}

int32_t ListNoItems(List *list) {
  FW_ASSERT(list != nullptr);
  int32_t n = 0;
  for (void *item = list->p_next; item; item = link(item)) ++n;
  return n;
}

void ListAddTail(List *list, void *item) {
  FW_ASSERT(list != nullptr);
  FW_ASSERT(item != nullptr);
  link(item) = nullptr;
  void **at = &list->p_next;
  while (*at) at = &link(*at);
  *at = item;
}

void *ListGetItemByIdx(List *list, int32_t idx) {
  FW_ASSERT(list != nullptr);
  if (idx < 0) return nullptr;
  void *item = list->p_next;
  for (; item && idx > 0; --idx) item = link(item);
  return item;
}

void *ListRemoveHead(List *list) {
  FW_ASSERT(list != nullptr);
  void *item = list->p_next;
  if (item) {
    list->p_next = link(item);
    link(item) = nullptr;
  }
  return item;
}

void *ListSearch(List *list, ListMatchFunc match, void *key) {
  FW_ASSERT(list != nullptr);
  FW_ASSERT(match != nullptr);
  for (void *item = list->p_next; item; item = link(item))
    if (match(item, key)) return item;
  return nullptr;
}

}  // extern "C"
