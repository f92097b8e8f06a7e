/* The user-space mailbox (libpostbox): one device record and reader thread per opened mailbox
 * ("/dev/mailbox_dev_<n>"), commands sent and their acknowledgement or data answer awaited by
 * cookie, firmware commands handed to the outside handler ParseAndProcessRpuCmd.
 *
 * Results: MailBoxInit and Send_Response 0 or -1; Send_Command 0 (the write lock stays held
 * until the wait that must follow), -1 for a failed write, 255 for a bad identifier or a
 * mailbox not opened; the waits the firmware's result, 254 for an answer with another cookie,
 * 255 for no answer in time, a bad identifier or a mailbox closed meanwhile.
 *
 * A node another application holds is named as such ("the mailbox node X is held by another
 * application (process N)"): MailBoxInit fails for the module's device (errno EBUSY); the host
 * bridge turns the opener away after its connection, and its commands and waits answer
 * -EBUSY.
 *
 * A core that let a wait run out, or whose node hung up, does not answer: from then on its
 * commands and waits answer MAILBOX_NO_ANSWER at once ("core N does not answer", N the core
 * of the mailbox, MAILBOX_FIRST_CORE + index) until a packet comes from it again, so that a
 * take-down after a core's death costs one answer time-out, not one per command.
 *
 * Settings (environment): TALVERN_MAILBOX_NODE the node prefix (default "/dev/mailbox_dev"),
 * TALVERN_MAILBOX_WAIT_US the waits' polling step (default 1000) and
 * TALVERN_MAILBOX_WAIT_TRIES their number of steps (default 50 s of steps: 50000 at the
 * default step). */
#ifndef MAILBOX_USER_H
#define MAILBOX_USER_H

#include <stdbool.h>
#include <stdint.h>
#include <time.h>

#include "mbox_user_packet.h"
#include "media_hal_os.h"

#define MAILBOX_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

#define MAILBOX_ISP_COUNT 9
#define MAILBOX_COUNT 10
#define MAILBOX_NODE_DEFAULT "/dev/mailbox_dev"
#define MAILBOX_INVALID_MBOX 100
#define MAILBOX_FIRST_CORE 6 /* the core of mailbox 0 */
#define MAILBOX_NO_ANSWER 253

typedef struct mailbox_dev_s {
    int isp_id;                /* the ISP whose init opened it */
    int fd;
    bool socket_node;          /* fd is the bridge's packet socket, not the module's device */
    os_mutex_t mlock;          /* the arrival flags and the answer copies */
    os_mutex_t write_lock;     /* held from a command's send to the end of its wait */
    os_pthread_attr_t thread_attr;
    os_pthread_t thread;
    /* Shared by the reader and the callers, read and written atomically. */
    bool bexit;
    bool back;
    bool back_data;
    bool waiting_response;
    bool silent;               /* the core does not answer (see above) */
    bool held;                 /* another application holds the node (process held_by, 0: unknown) */
    uint32_t held_by;
    bool reader_ended;         /* the reader thread has read its last packet */
    /* The command in flight, and one given up after its wait timed out: its late answer is
     * discarded by this cookie. Under mlock. */
    bool late_pending;
    uint32_t sent_cookie;
    uint32_t late_cookie;
    Payload_packet rpu_cmd;
    response_user_packet rpu_data;
    response_user_packet rpu_ack;
    struct timespec start;
    struct timespec end;
    char node[256];            /* the node's path */
} mailbox_dev_s;

MAILBOX_API extern mailbox_dev_s *mdevs[MAILBOX_COUNT];
/* Mailbox index of each ISP id; every entry starts invalid until the ISP's listener sets it. */
MAILBOX_API extern int map_media_to_mbox[MAILBOX_ISP_COUNT];
MAILBOX_API extern uint32_t src_cpu_id;
MAILBOX_API extern uint32_t dest_cpu_id;

MAILBOX_API int MailBoxInit(int isp_id);
MAILBOX_API void MailBoxDeInit(int isp_id);
MAILBOX_API void *MailBoxReadCmdHandler(void *args);
/* data: a Payload_packet filled by the caller; size, dest_cpu and src_cpu are not used. */
MAILBOX_API int Send_Command(int isp_id, int cmd, void *data, uint32_t size, uint8_t dest_cpu, uint8_t src_cpu);
MAILBOX_API int Send_Response(int isp_id, int cmd, void *data, uint32_t size, uint8_t dest_cpu, uint8_t src_cpu);
MAILBOX_API int apu_wait_for_ACK(int isp_id, uint32_t cookie);
/* Copies the answer's 16400 payload bytes to data. */
MAILBOX_API int apu_wait_for_mb_data(int isp_id, uint32_t cookie, void *data);

/* Outside: serves a firmware command on the reader thread and answers it with Send_Response. */
int ParseAndProcessRpuCmd(int isp_id, Payload_packet *cmd);

#ifdef __cplusplus
}
#endif

#endif
