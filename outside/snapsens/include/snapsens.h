/* libsnapsens: the Linux sensor library that serves the virtual sensor's commands (360 to
 * 388) for every camera instance. One entry, snapsens_serve, takes a firmware-originated
 * packet and gives its answer; the transport around it (the postbox host library on a
 * development machine, the user-space mailbox library's handler in the guest) only carries
 * packets.
 *
 * Each instance keeps the state of one sensor: its driver identifier (the one Linux's sensor
 * mapping gave the pipe), mode, exposure, gains, white balance, black level, test pattern,
 * streaming and registers. Each driver identifier has a mode table (built-in values, which
 * tests may replace, delays included). The sensor's frames follow the sensor models'
 * contract: with n the next frame the sensor makes, a time or gain set now applies from frame
 * n + d, d the mode's delay; the exposure each frame was made with is published.
 *
 * Answers: an acknowledgement (MB_CMD_RES_SUCCESS, the instance identifier alone) for the set
 * and life-cycle commands, data (MB_CMD_GET_SUCCESS, the request's layout with the values from
 * data offset 4) for the get commands; a refused command is answered with its kind and an
 * error sub-code (the RESULT). Test knobs change the next answers: silence, the other kind,
 * another instance, a short payload, an error sub-code, a late answer; and the ISP status an
 * instance reports. Every command served is logged. All calls are thread-safe. */
#ifndef SNAPSENS_H
#define SNAPSENS_H

#include <stddef.h>
#include <stdint.h>

#include "isi_sensor_types.h"
#include "mbox_msg.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct snapsens snapsens;

snapsens *snapsens_open(void);
void snapsens_close(snapsens *s);

/* What snapsens_serve did with a packet. */
typedef enum {
  SNAPSENS_ANSWER = 0,   /* *answer holds the answer, to send now */
  SNAPSENS_SILENT = 1,   /* no answer (a silence knob) */
  SNAPSENS_LATE = 2,     /* *answer holds the answer, to send after the sender gave up */
  SNAPSENS_REFUSED = -1, /* not a sensor command, or a packet without an instance word */
} SnapsensOutcome;

/* Serves one firmware-originated command: commandId is the message header's identifier,
 * command the packet (its payload_size bytes of payload are read, at most 16400). *answerId
 * receives MB_CMD_RES_SUCCESS or MB_CMD_GET_SUCCESS; *answer the packet: type RESP, the
 * command's cookie, the command as processed command, the RESULT as error sub-code. */
SnapsensOutcome snapsens_serve(snapsens *s, uint32_t commandId, const payload_template *command,
                               payload_template *answer, uint32_t *answerId);

/* The driver identifier Linux's sensor mapping gave a pipe; Create takes it for its instance.
 * A Create on a pipe without one is refused with RET_WRONG_CONFIG. 0, or -1 for a pipe above
 * 11. */
int snapsens_map_pipe(snapsens *s, uint32_t pipe, uint32_t driverId);
/* Replaces the mode table of a driver identifier (1 to 16 modes; their aeInfo limits, in
 * microseconds, and delays govern the instances opened afterwards). 0, or -1. */
int snapsens_set_modes(snapsens *s, uint32_t driverId, const IsiSensorMode_t *modes, uint32_t count);

/* The ISP status an instance answers (0 0 0 until set). 0, or -1 for an instance not made. */
int snapsens_set_isp_status(snapsens *s, uint32_t instance, const IsiSensorIspStatus_t *status);

/* Knobs on the next `count` answers to `command` (0: any command). */
typedef enum {
  SNAPSENS_FAULT_NONE = 0,
  SNAPSENS_FAULT_SILENCE,        /* no answer */
  SNAPSENS_FAULT_OTHER_KIND,     /* data for an acknowledgement and the reverse */
  SNAPSENS_FAULT_OTHER_INSTANCE, /* the instance word of the answer is value */
  SNAPSENS_FAULT_SHORT,          /* the answer's payload_size is value */
  SNAPSENS_FAULT_ERROR,          /* the error sub-code is value, whatever the command did */
  SNAPSENS_FAULT_LATE,           /* the answer comes only after the sender gave up */
} SnapsensFault;
int snapsens_fault(snapsens *s, uint32_t command, SnapsensFault fault, uint32_t value, uint32_t count);

/* The sensor of an instance makes its next frame. 0, or -1 for an instance not made. */
int snapsens_frame(snapsens *s, uint32_t instance);
typedef struct {
  uint32_t frame;     /* number of the frame (0 for the first one made) */
  uint32_t streaming; /* the frame went out */
  float int_time_s[4];
  float again[4];
  float dgain[4];
} SnapsensExposure;
/* The exposure of the instance's last frame (all 0 before the first). 0, or -1. */
int snapsens_exposure(snapsens *s, uint32_t instance, SnapsensExposure *out);

/* The state an instance answers from. */
typedef struct {
  uint32_t driverId, pipe, drvConfigByte;
  uint32_t opened, mode, streaming, fps;
  float int_time_s[4], again[4], dgain[4]; /* as last set, clamped */
  IsiSensorWb_t wb;
  IsiSensorBlc_t blc;
  IsiSensorTpg_t tpg;
} SnapsensState;
/* 0, or -1 for an instance not made. */
int snapsens_state(snapsens *s, uint32_t instance, SnapsensState *out);

/* The log of commands served, in order. */
typedef struct {
  uint32_t command;
  uint32_t instance;
  uint32_t cookie;
  uint32_t payloadSize;
  int outcome;     /* SnapsensOutcome */
  uint32_t result; /* the error sub-code answered */
} SnapsensLogEntry;
size_t snapsens_log_count(snapsens *s);
/* Entry i; 0, or -1 past the end. */
int snapsens_log_entry(snapsens *s, size_t i, SnapsensLogEntry *out);
void snapsens_log_clear(snapsens *s);

#ifdef __cplusplus
}
#endif

#endif
