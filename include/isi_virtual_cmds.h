/*
 * The virtual sensor's commands once: the contract between the firmware's virtual sensor and
 * Linux's sensor library. Usable from C and C++.
 *
 * ISI_VIRTUAL_CMD_LIST(X): X(op, request, payload, kind, from, length), in identifier order
 * from RPU_2_APU_MB_CMD_IsiCreateIss (360):
 *   op       the command RPU_2_APU_MB_CMD_<op>
 *   request  bytes of the request after the instance identifier (data offset 4 on); the rest of
 *            the payload is 0
 *   payload  payload_size of the command (a get counts the room its answer fills) and of a
 *            data answer
 *   kind     the answer: MB_CMD_RES_SUCCESS (acknowledged) or MB_CMD_GET_SUCCESS (data, the
 *            instance at data offset 0 and the values from 4 on in the request's layout)
 *   from, length  the bytes of a data answer's payload that go back to the caller
 */
#ifndef ISI_VIRTUAL_CMDS_H
#define ISI_VIRTUAL_CMDS_H

#include "mbox_msg.h"

#define ISI_VIRTUAL_CMD_LIST(X)                                          \
    X(IsiCreateIss, 28, 32, MB_CMD_RES_SUCCESS, 0, 0)                    \
    X(IsiReleaseIss, 0, 4, MB_CMD_RES_SUCCESS, 0, 0)                     \
    X(IsiEnumModeIss, 4, 220, MB_CMD_GET_SUCCESS, 4, 216)                \
    X(IsiCheckConnectionIss, 0, 4, MB_CMD_RES_SUCCESS, 0, 0)             \
    X(IsiOpenIss, 4, 8, MB_CMD_RES_SUCCESS, 0, 0)                        \
    X(IsiCloseIss, 0, 4, MB_CMD_RES_SUCCESS, 0, 0)                       \
    X(IsiGetModeIss, 220, 224, MB_CMD_GET_SUCCESS, 4, 220)               \
    X(IsiGetCapsIss, 0, 48, MB_CMD_GET_SUCCESS, 4, 44)                   \
    X(IsiGetRevisionIss, 0, 8, MB_CMD_GET_SUCCESS, 4, 4)                 \
    X(IsiSetStreamingIss, 4, 8, MB_CMD_RES_SUCCESS, 0, 0)                \
    X(IsiGetAeBaseInfoIss, 0, 300, MB_CMD_GET_SUCCESS, 4, 296)           \
    X(IsiGetAGainIss, 0, 20, MB_CMD_GET_SUCCESS, 4, 16)                  \
    X(IsiGetDGainIss, 0, 20, MB_CMD_GET_SUCCESS, 4, 16)                  \
    X(IsiSetAGainIss, 16, 20, MB_CMD_RES_SUCCESS, 0, 0)                  \
    X(IsiSetDGainIss, 16, 20, MB_CMD_RES_SUCCESS, 0, 0)                  \
    X(IsiGetIntTimeIss, 0, 20, MB_CMD_GET_SUCCESS, 4, 16)                \
    X(IsiSetIntTimeIss, 16, 20, MB_CMD_RES_SUCCESS, 0, 0)                \
    X(IsiGetFpsIss, 0, 8, MB_CMD_GET_SUCCESS, 4, 4)                      \
    X(IsiSetFpsIss, 4, 8, MB_CMD_RES_SUCCESS, 0, 0)                      \
    X(IsiGetIspStatusIss, 0, 16, MB_CMD_GET_SUCCESS, 4, 12)              \
    X(IsiSetWBIss, 16, 20, MB_CMD_RES_SUCCESS, 0, 0)                     \
    X(IsiGetWBIss, 0, 20, MB_CMD_GET_SUCCESS, 4, 16)                     \
    X(IsiSetBlcIss, 16, 20, MB_CMD_RES_SUCCESS, 0, 0)                    \
    X(IsiGetBlcIss, 0, 20, MB_CMD_GET_SUCCESS, 4, 16)                    \
    X(IsiSetTpgIss, 8, 12, MB_CMD_RES_SUCCESS, 0, 0)                     \
    X(IsiGetTpgIss, 0, 12, MB_CMD_GET_SUCCESS, 4, 8)                     \
    X(IsiGetExpandCurveIss, 0, 596, MB_CMD_GET_SUCCESS, 4, 592)          \
    X(IsiWriteRegIss, 4, 8, MB_CMD_RES_SUCCESS, 0, 0)                    \
    X(IsiReadRegIss, 4, 8, MB_CMD_GET_SUCCESS, 6, 2)

#define ISI_VIRTUAL_CMD_FIRST RPU_2_APU_MB_CMD_IsiCreateIss
#define ISI_VIRTUAL_CMD_COUNT 29u

#endif
