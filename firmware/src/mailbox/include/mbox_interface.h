/* The operating-system side of the firmware mailbox: the inbound thread that waits for the
 * initialise-firmware command and then routes every message by instance to one of eight
 * instance threads, the instance threads that run the command dispatcher, the outbound
 * thread that writes the send channel, and the calls with which firmware code sends replies
 * and commands to Linux and waits for Linux's answers. */
#ifndef MBOX_INTERFACE_H
#define MBOX_INTERFACE_H

#include <stdint.h>

#include "mbox_msg.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MBOX_INSTANCE_QUEUES 8u
#define MBOX_QUEUE_DEPTH 32u
#define MBOX_QUEUE_CMD 0u  /* [q][0]: commands for the instance thread */
#define MBOX_QUEUE_RESP 1u /* [q][1]: Linux's answers to firmware commands */
#define MBOX_THREAD_STACK 20480u
#define MBOX_INIT_WAIT_TICKS 500u /* 5 s between the still-waiting lines */
#define MBOX_REPLY_TIMEOUT_MS 5000u

/* The command dispatcher the instance threads run: one command in its instance thread, the
 * reply queued from the same packet. The mailbox does not know it by name: start-up hands
 * it in (the command server's ParseControlCommand, or a test's). */
typedef int (*MboxDispatcher)(uint32_t id, payload_template *packet, uint32_t length, uint32_t core,
                              uint32_t srcCpu);

/* Start-up: queues, threads and mutexes, the channels of mailbox index `index`, the IPI,
 * with the dispatcher the instance threads call. 0, or the first failure (-1 for a bad index,
 * a missing dispatcher or a thread or mutex, 2 for a queue, the channel set-up's or the IPI's
 * code). */
int mbox_interface_init(uint32_t index, MboxDispatcher dispatcher);
int mailbox_os_init(uint32_t cpu, MboxDispatcher dispatcher);
int mbox_os_init(uint32_t cpu, MboxDispatcher dispatcher);
int mbox_os_init_components(void);

/* Queue a reply built in place: payload lies inside a whole received MboxPostMsg, whose
 * header gets message id responseId and the length; its flag and reserved words stay. 0, 13
 * for a null payload, 6 for a payload_size above 16400, 1 when it cannot be queued. */
int mailbox_os_send_response(uint32_t responseId, payload_template *payload, uint32_t size, uint32_t dest);
/* Queue a firmware-originated command (payload: a free-standing packet). Same results. */
int mailbox_os_send_command(uint32_t commandId, payload_template *payload, uint32_t size, uint32_t dest);
int mbox_interface_send_response(uint32_t responseId, payload_template *payload, uint32_t size, uint32_t dest,
                                 uint32_t src);
int mbox_interface_send_command(uint32_t commandId, payload_template *payload, uint32_t size, uint32_t dest,
                                uint32_t src);
int Send_Response(uint32_t responseId, payload_template *payload, uint32_t size, uint32_t dest, uint32_t src);
int Send_Command(uint32_t commandId, payload_template *payload, uint32_t size, uint32_t dest, uint32_t src);

/* Waits up to 5000 ms for Linux's answer to command cmdId with cookie on instance's response
 * queue: message id MB_CMD_GET_SUCCESS when expectData, else MB_CMD_RES_SUCCESS; type RESP;
 * the same instance word, processed command and cookie. Answers that do not match (late ones
 * of an earlier wait among them) are discarded and the wait goes on. buffer (may be null)
 * receives the whole packet. 0, or -1 on time-out or a bad instance. */
int mailbox_os_wait_for_reply(uint32_t instance, uint32_t cmdId, uint32_t cookie, payload_template *buffer,
                              uint32_t expectData);
/* The same for the last command sent to Linux for this instance through Send_Command. */
int mailbox_os_wait_for_response(uint32_t instance, payload_template *buffer, uint32_t expectData);
int mbox_interface_wait_for_response(uint32_t instance, uint32_t reserved, payload_template *buffer,
                                     uint32_t expectData);
/* 0 when the answer came; 16 (RET_TIMEOUT) when it did not. */
int rpu_wait_for_ACK(uint32_t instance, payload_template *buffer, uint32_t expectData);
int rpu_wait_for_reply(uint32_t instance, uint32_t cmdId, uint32_t cookie, payload_template *buffer,
                       uint32_t expectData);

/* The running core's mailbox index (0 to 3), or 15 on any other core. */
uint32_t mbox_get_core_id(void);
/* The instance queue bound to instance, binding it on first sight to the queue with the
 * fewest identifiers (the lowest of those): the first eight get a queue each, later ones
 * share. -1 when instance is not one (96 or more). */
int instanceid_to_queue(uint32_t instance);
/* 1 for 360 to 389 and 391 to 393, else 0. */
uint32_t is_pipe_host_cmd(uint32_t id);
uint32_t map_src_index_to_remote_core(uint32_t srcIndex);
void mbox_ipi_interrupt_callback(uint32_t srcIndex);

/* Cookie counter of firmware-originated commands; mbox_next_cookie takes the current value
 * and increments it in one atomic step (many threads send). */
extern uint32_t cookieRpu;
uint32_t mbox_next_cookie(void);

#ifdef __cplusplus
}
#endif

#endif
