/* SPDX-License-Identifier: GPL-2.0 */
/*
 * Test hooks of the guest test build (OVRA_TEST_HOOKS): debugfs files that set a pad's stream
 * state and post the load events, standing in for the streaming paths that drive them.
 */
#ifndef OVRA_TESTHOOKS_H
#define OVRA_TESTHOOKS_H

struct ovra_isp_dev;

#ifdef OVRA_TEST_HOOKS
void ovra_testhooks_add(struct ovra_isp_dev *isp_dev);
void ovra_testhooks_remove(struct ovra_isp_dev *isp_dev);
#else
static inline void ovra_testhooks_add(struct ovra_isp_dev *isp_dev) { }
static inline void ovra_testhooks_remove(struct ovra_isp_dev *isp_dev) { }
#endif

#endif
