/* Intrusive singly linked list. A list is one pointer word, the first item or null; every
 * item begins with its link `void *p_next` (null at the tail), so records are their own
 * nodes. The list owns nothing: whoever adds an item frees it after taking it off.
 *
 * A null list, a null item given to ListAddTail or ListPrepareItem, or a null match routine is
 * a programming error and stops the firmware through the fatal assertion. */
#ifndef TALVERN_CAM_LIST_H
#define TALVERN_CAM_LIST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct List {
    void *p_next; /* first item, null when empty */
} List;

/* Answers non-zero when `item` matches `key`. */
typedef int (*ListMatchFunc)(void *item, void *key);

/* Empties the list (its items are not touched) and returns it. */
List *ListInit(List *list);
/* Clears the item's link. */
void ListPrepareItem(void *item);
/* First item or null. */
void *ListHead(List *list);
/* Last item or null. */
void *ListTail(List *list);
/* 1 when the list has no item, else 0. */
int ListEmpty(List *list);
/* Number of items, counted by walking the list. */
int32_t ListNoItems(List *list);
/* Clears the item's link and appends it. */
void ListAddTail(List *list, void *item);
/* Item at a zero-based index, or null when the index is negative or the list is shorter. */
void *ListGetItemByIdx(List *list, int32_t idx);
/* Unlinks and returns the first item, or null. */
void *ListRemoveHead(List *list);
/* First item, from the head, for which match(item, key) answers non-zero; null if none. */
void *ListSearch(List *list, ListMatchFunc match, void *key);

#ifdef __cplusplus
}
#endif

#endif
