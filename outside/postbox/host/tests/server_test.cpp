// The command server of a firmware core process against this process as its Linux end: the
// initialise handshake, the reply kind of every identifier, routing by instance, a full
// channel, hostile input, and the postbox tool.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "core_process.h"
#include "result_codes.h"

namespace {

using coretest::CoreProcess;
using postbox::Message;
using postbox::Status;

constexpr int kAnswerMs = 20000;   // failure guard for an answer that must come
constexpr int kSilenceMs = 400;    // how long an answer that must not come is looked for

enum class Kind { None, Res, Get };

// The reply kind of every identifier Linux may send, written out from the command set.
Kind expectedKind(uint32_t id) {
  static const std::set<uint32_t> get = {
      7,   8,   10,  16,  17,  20,  29,  32,  37,  39,  44,  46,  47,  50,  52,  53,  54,  56,  58,  60,  62,
      63,  65,  66,  67,  68,  70,  72,  79,  89,  90,  96,  98,  101, 105, 108, 109, 114, 116, 118, 126, 128,
      129, 130, 134, 136, 145, 146, 149, 150, 152, 155, 156, 161, 163, 165, 168, 169, 170, 172, 174, 176, 178,
      179, 181, 185, 186, 188, 190, 193, 195, 197, 199, 202, 203, 205, 207, 210, 212, 214, 229, 231, 232, 234,
      237, 239, 241, 242, 251, 253, 255, 259, 260, 261, 262, 265, 268, 270, 272, 275, 277, 279, 284, 285, 286,
      289, 292, 293, 294, 297, 300, 301, 302, 305, 309, 310, 313, 321, 323, 324, 325, 330, 331, 333, 335, 340,
      341, 344, 345};
  static const std::set<uint32_t> none = {0, 1, 119, 120, 121, 122, 137, 138, 139, 140, 141, 142, 311, 347, 348, 350, 356};
  if (id >= 358 || none.count(id)) return Kind::None;
  return get.count(id) ? Kind::Get : Kind::Res;
}

class Server : public testing::TestWithParam<unsigned> {};

TEST_P(Server, DropsEverythingBeforeTheInitialiseCommandAndAnswersItAsSpecified) {
  CoreProcess core(GetParam());
  ASSERT_TRUE(core.alive()) << core.console();
  Message reply;
  EXPECT_EQ(core.box().call(Message::command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, 0, 1), &reply, kSilenceMs),
            Status::Timeout);
  ASSERT_EQ(core.init(&reply, 0xC0FFEE), Status::Ok) << core.console();
  EXPECT_EQ(reply.msgId, uint32_t{MB_CMD_RES_SUCCESS});
  EXPECT_EQ(reply.type, uint32_t{RESP});
  EXPECT_EQ(reply.processedCmd, uint32_t{APU_2_RPU_MB_CMB_INIT_FIRMWARE});
  EXPECT_EQ(reply.result, 0u);
  EXPECT_EQ(reply.cookie, 0xC0FFEEu);
  EXPECT_EQ(reply.payload.size(), 4u);
  EXPECT_TRUE(core.console_has("Firmware initialized, starting main message processing loop")) << core.console();

  // Served from now on: a command without the words it reads answers 15, and a further
  // initialise command is a duplicate, answered with 0.
  ASSERT_EQ(core.box().call(Message::command(APU_2_RPU_MB_CMD_CREATE_INSTANCE, 0, 2), &reply, kAnswerMs), Status::Ok);
  EXPECT_EQ(reply.msgId, uint32_t{MB_CMD_RES_SUCCESS});
  EXPECT_EQ(reply.processedCmd, uint32_t{APU_2_RPU_MB_CMD_CREATE_INSTANCE});
  EXPECT_EQ(reply.result, uint32_t{RET_WRONG_CONFIG});
  EXPECT_EQ(reply.cookie, 2u);
  ASSERT_EQ(core.init(&reply, 7), Status::Ok);
  EXPECT_EQ(reply.processedCmd, uint32_t{APU_2_RPU_MB_CMB_INIT_FIRMWARE});
  EXPECT_EQ(reply.result, 0u);
  EXPECT_EQ(reply.cookie, 7u);
  // The create command before the handshake never reached the dispatcher.
  EXPECT_EQ(soc_testing::count(core.console(), "APU_2_RPU_MB_CMD_CREATE_INSTANCE\r"), 1u) << core.console();
}

INSTANTIATE_TEST_SUITE_P(Cores, Server, testing::Values(6u, 7u, 8u, 9u),
                         [](const auto &info) { return "core" + std::to_string(info.param); });

// Linux rang before the core came up: the core keeps the interrupt's status and takes the
// command as soon as its handler is connected.
TEST(ServerStart, AnInitialiseCommandSentBeforeTheCoreCameUpIsAnswered) {
  CoreProcess core(6, CoreProcess::Mailbox::BeforeStart);
  postbox::Ticket ticket;
  ASSERT_EQ(core.box().send(Message::command(APU_2_RPU_MB_CMB_INIT_FIRMWARE, 0, 61), &ticket, 0), Status::Ok);
  Message reply;
  // No answer yet: a ticket kept on its time-out is waited for again.
  EXPECT_EQ(core.box().wait(ticket, &reply, 0, true), Status::Timeout);
  core.start();
  ASSERT_EQ(core.box().wait(ticket, &reply, kAnswerMs), Status::Ok) << core.console();
  EXPECT_EQ(reply.processedCmd, uint32_t{APU_2_RPU_MB_CMB_INIT_FIRMWARE});
  EXPECT_EQ(reply.cookie, 61u);
}

TEST(ServerCommands, EveryIdentifierGetsItsReplyKind) {
  // The module wrappers' answers without a device at the instance: a record past the 8-byte
  // payload is refused (15), a call of the handle or a version word meets no device (8), the
  // AF and AFM commands answer 0.
  const std::map<uint32_t, uint32_t> kModuleAnswers = [] {
    std::map<uint32_t, uint32_t> m;
    for (uint32_t id : {104u, 105u, 108u, 206u, 207u, 210u, 233u, 234u, 237u, 271u, 272u, 275u})
      m[id] = RET_WRONG_CONFIG;
    for (uint32_t id : {102u, 103u, 106u, 107u, 109u, 110u, 208u, 209u, 211u, 212u, 235u, 236u, 238u, 239u, 273u,
                        274u, 276u, 277u})
      m[id] = RET_WRONG_HANDLE;
    for (uint32_t id : {131u, 132u, 133u, 134u, 148u, 149u, 150u, 151u, 152u}) m[id] = RET_SUCCESS;
    // The pipeline and auto groups' rows (their records, switches, library and region calls; the
    // AF and AFM placeholders of the auto group answer 0).
    for (uint32_t id : {113u, 114u, 115u, 116u, 117u, 118u, 127u, 128u, 130u, 135u, 136u, 160u, 161u, 164u, 165u, 170u, 173u, 174u, 213u, 214u, 229u, 232u, 240u, 241u, 242u, 251u, 278u, 279u, 285u, 312u, 313u, 324u, 334u, 335u, 340u, 343u, 344u, 345u})
      m[id] = RET_WRONG_CONFIG;
    for (uint32_t id : {111u, 112u, 123u, 124u, 125u, 126u, 129u, 158u, 159u, 162u, 163u, 166u, 167u, 168u, 169u, 171u, 172u, 215u, 216u, 217u, 218u, 219u, 220u, 221u, 222u, 223u, 224u, 225u, 226u, 227u, 228u, 230u, 231u, 243u, 244u, 245u, 246u, 247u, 248u, 249u, 250u, 252u, 253u, 280u, 281u, 282u, 283u, 284u, 286u, 287u, 314u, 315u, 316u, 317u, 318u, 319u, 320u, 321u, 322u, 323u, 325u, 326u, 336u, 337u, 338u, 339u, 341u, 342u})
      m[id] = RET_WRONG_HANDLE;
    for (uint32_t id : {143u, 144u, 145u, 146u, 147u, 153u, 154u, 155u, 156u, 157u})
      m[id] = RET_SUCCESS;
    // The measurement and small blocks' rows, FuSa's among them.
    for (uint32_t id : {73u, 79u, 88u, 89u, 90u, 97u, 98u, 175u, 176u, 179u, 184u, 185u, 186u, 189u, 190u, 193u, 196u, 197u, 198u, 199u, 202u, 203u, 254u, 255u, 258u, 259u, 260u, 264u, 265u, 268u, 288u, 289u, 292u, 296u, 297u, 300u, 304u, 305u, 309u, 329u, 330u, 331u})
      m[id] = RET_WRONG_CONFIG;
    for (uint32_t id : {74u, 75u, 76u, 77u, 78u, 80u, 81u, 82u, 83u, 84u, 85u, 86u, 87u, 91u, 92u, 96u, 99u, 100u, 101u, 177u, 178u, 180u, 181u, 182u, 183u, 187u, 188u, 191u, 192u, 194u, 195u, 200u, 201u, 204u, 205u, 256u, 257u, 261u, 262u, 263u, 266u, 267u, 269u, 270u, 290u, 291u, 293u, 294u, 295u, 298u, 299u, 301u, 302u, 303u, 306u, 307u, 308u, 310u, 327u, 328u, 332u, 333u})
      m[id] = RET_WRONG_HANDLE;
    m[APU_2_RPU_MB_CMD_Fusa_RESET] = RET_SUCCESS;  // nothing to reset
    return m;
  }();
  // The device, buffer, sensor and system commands without a device at the instance: a payload
  // short of the command's words is refused (15), a call meets no device (8, or 9 where the
  // device checks its record first; the calibration memory's instance 0 has none either), a free
  // of a block never given answers 1, as does the catalogue for a list of zero sensors; the FMC
  // selection, the sensor count, the I2C trace, the soft reset and the compatibility flag
  // answer 0; the notify registration refuses event 0 with 2.
  const std::map<uint32_t, uint32_t> kDeviceAnswers = {
      {2, 15}, {3, 8}, {4, 8}, {5, 15}, {6, 15}, {7, 15}, {8, 15}, {9, 15}, {10, 15}, {11, 9}, {12, 8}, {13, 8}, {14, 8}, {15, 8}, {16, 8}, {17, 15}, {18, 1}, {19, 15}, {20, 15}, {21, 15}, {22, 9}, {23, 9}, {24, 8}, {25, 8}, {26, 8}, {27, 8}, {28, 8}, {29, 8}, {30, 15}, {31, 8}, {32, 15}, {33, 15}, {34, 8}, {35, 8}, {36, 8}, {37, 15}, {38, 15}, {39, 15}, {40, 8}, {41, 15}, {42, 9}, {43, 8}, {44, 15}, {45, 0}, {46, 15}, {47, 15}, {48, 15}, {49, 8}, {50, 8}, {51, 8}, {52, 8}, {53, 15}, {54, 15}, {55, 15}, {56, 15}, {57, 15}, {58, 15}, {59, 15}, {60, 15}, {61, 8}, {62, 15}, {63, 8}, {64, 8}, {65, 15}, {66, 0}, {67, 1}, {68, 15}, {93, 2}, {94, 8}, {349, 0}, {355, 0}, {357, 0}};
  CoreProcess core(7);
  ASSERT_EQ(core.init(), Status::Ok) << core.console();
  std::vector<uint32_t> ids;
  for (uint32_t id = 0; id <= APU_2_RPU_MB_CMD_SWITCH_TO_LLP + 1; id++) ids.push_back(id);
  for (uint32_t id : {1000u, 0xFFFFu, uint32_t{DUMMY_MB_CMD}}) ids.push_back(id);
  // One instance, so the answers come in order: the last one's answer closes the run.
  std::vector<postbox::Ticket> tickets(ids.size());
  constexpr uint32_t kCarried = 0x51;  // a result word in the command
  for (size_t i = 0; i < ids.size(); i++) {
    Message cmd = Message::command(ids[i], 5, 1000 + ids[i], {}, 8);
    cmd.result = kCarried;
    ASSERT_EQ(core.box().send(cmd, &tickets[i], kAnswerMs), Status::Ok);
  }
  Message last;
  ASSERT_EQ(core.box().call(Message::command(APU_2_RPU_MB_CMD_DESTORY, 5, 1), &last, kAnswerMs), Status::Ok);
  for (size_t i = 0; i < ids.size(); i++) {
    const uint32_t id = ids[i];
    // System commands short of their words are refused, and unacknowledged as their failures are.
    const Kind want = id == APU_2_RPU_MB_CMD_SET_ATM || id == APU_2_RPU_MB_CMD_CONFIG_RESIZER ? Kind::None : expectedKind(id);
    Message reply;
    const Status st = core.box().wait(tickets[i], &reply, 0);
    if (want == Kind::None) {
      EXPECT_EQ(st, Status::Timeout) << "identifier " << id << " must stay silent";
      continue;
    }
    ASSERT_EQ(st, Status::Ok) << "identifier " << id;
    EXPECT_EQ(reply.msgId, want == Kind::Get ? 1u : 0u) << "identifier " << id;
    EXPECT_EQ(reply.processedCmd, id);
    EXPECT_EQ(reply.cookie, 1000 + id);
    EXPECT_EQ(reply.payload.size(), 8u) << "identifier " << id;
    // Behind the dispatcher: the adapters' records (their reply keeps the result word Linux
    // sent), the duplicate initialisation and the module wrappers; the rest is not built yet.
    const bool record = id == APU_2_RPU_MB_CMD_IBA_INIT || id == APU_2_RPU_MB_CMD_OBA_INIT;
    uint32_t result = record ? kCarried : id == APU_2_RPU_MB_CMB_INIT_FIRMWARE ? 0u : uint32_t{RET_NOT_SUPPORT};
    if (const auto m = kModuleAnswers.find(id); m != kModuleAnswers.end()) result = m->second;
    if (const auto m = kDeviceAnswers.find(id); m != kDeviceAnswers.end()) result = m->second;
    EXPECT_EQ(reply.result, result) << "identifier " << id;
  }
  EXPECT_TRUE(core.alive());
}

TEST(ServerRouting, EveryInstanceGetsAQueueAndOtherWordsAreDropped) {
  CoreProcess core(8);
  ASSERT_EQ(core.init(), Status::Ok) << core.console();
  Message reply;
  auto answered = [&](uint32_t instance, int ms) {
    return core.box().call(Message::command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, instance, instance), &reply, ms) ==
           Status::Ok;
  };
  for (uint32_t instance : {95u, 1u, 2u, 3u, 4u, 0u}) EXPECT_TRUE(answered(instance, kAnswerMs)) << instance;
  // A packet of another type is dropped, but its new identifier has taken a queue.
  Message odd = Message::command(APU_2_RPU_MB_CMD_CONNECT_CAMERA, 6, 6);
  odd.type = 2;
  EXPECT_EQ(core.box().call(odd, &reply, kSilenceMs), Status::Timeout);
  EXPECT_TRUE(answered(7, kAnswerMs));
  EXPECT_TRUE(answered(6, kAnswerMs)) << "instance 6 has the seventh queue";
  // A ninth identifier and later ones share the queues; words of 96 or more are no instance
  // at all, whatever their low byte says.
  for (uint32_t instance : {8u, 9u, 40u, 94u}) EXPECT_TRUE(answered(instance, kAnswerMs)) << instance;
  for (uint32_t instance : {96u, 0x100u, 0xFFFFFF00u, 0x80000007u}) EXPECT_FALSE(answered(instance, kSilenceMs)) << instance;
  for (uint32_t instance : {0u, 95u, 7u, 8u}) EXPECT_TRUE(answered(instance, kAnswerMs)) << instance;

  // One instance's commands are answered in the order they came.
  std::vector<postbox::Ticket> tickets(25);
  for (uint32_t i = 0; i < tickets.size(); i++) {
    const uint32_t id = i % 2 ? APU_2_RPU_MB_CMD_GET_OUT_FORMAT : APU_2_RPU_MB_CMD_SET_OUT_FORMAT;
    ASSERT_EQ(core.box().send(Message::command(id, 3, 500 + i, {}, 72), &tickets[i], kAnswerMs), Status::Ok);
  }
  uint64_t previous = 0;
  for (uint32_t i = 0; i < tickets.size(); i++) {
    ASSERT_EQ(core.box().wait(tickets[i], &reply, kAnswerMs), Status::Ok) << i;
    EXPECT_EQ(reply.cookie, 500 + i);
    EXPECT_GT(reply.arrival, previous) << i;
    previous = reply.arrival;
  }
}

TEST(ServerChannel, AFullChannelHolds29MessagesAndPushesBack) {
  CoreProcess core(9);
  ASSERT_EQ(core.init(), Status::Ok) << core.console();
  Message first;
  ASSERT_EQ(core.box().call(Message::command(APU_2_RPU_MB_CMD_WRITE_REGISTER, 1, 100), &first, kAnswerMs), Status::Ok);
  fifo_control &tx = core.box().to_core();
  // The core may still look at its channel once after an answer, so it is frozen while the
  // channel fills: 29 messages fill it.
  ASSERT_TRUE(core.freeze());
  std::vector<postbox::Ticket> tickets(30);
  for (uint32_t i = 0; i < 29; i++)
    ASSERT_EQ(core.box().send(Message::command(APU_2_RPU_MB_CMD_WRITE_REGISTER, 1, i), &tickets[i], 0, false),
              Status::Ok)
        << i;
  const uint32_t r = tx.read_index, w = tx.write_index;
  EXPECT_EQ((w + MBOX_ITEM_TOTAL - r) % MBOX_ITEM_TOTAL, 29u);
  postbox::Ticket refused;
  EXPECT_EQ(core.box().send(Message::command(APU_2_RPU_MB_CMD_WRITE_REGISTER, 1, 29), &refused, 0, false), Status::Full);
  EXPECT_EQ(tx.read_index, r);
  EXPECT_EQ(tx.write_index, w);
  core.thaw();
  // A sender that waits for room gets it once the core reads, and nothing is lost.
  ASSERT_EQ(core.box().send(Message::command(APU_2_RPU_MB_CMD_WRITE_REGISTER, 1, 29), &tickets[29], kAnswerMs),
            Status::Ok);
  for (uint32_t i = 0; i < 30; i++) {
    Message reply;
    ASSERT_EQ(core.box().wait(tickets[i], &reply, kAnswerMs), Status::Ok) << i;
    EXPECT_EQ(reply.cookie, i);
  }
}

TEST(ServerHostileInput, RandomHeadersLengthsAndIndicesNeitherCrashNorWedgeTheCore) {
  CoreProcess core(6);
  ASSERT_EQ(core.init(), Status::Ok) << core.console();
  Message reply;
  ASSERT_EQ(core.box().call(Message::command(APU_2_RPU_MB_CMD_DESTORY, 0, 1), &reply, kAnswerMs), Status::Ok);

  std::mt19937 rng(4);
  auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  fifo_control &tx = core.box().to_core();
  fifo_control &rx = core.box().from_core();
  auto msg = std::make_unique<MboxPostMsg>();
  for (int i = 0; i < 400; i++) {
    switch (pick(8)) {
      case 0:  // the core's own read index
        __atomic_store_n(&tx.read_index, pick(4) ? pick(64) : rng(), __ATOMIC_RELEASE);
        core.box().ring();
        break;
      case 1:  // Linux's write index, out of range for a while
        __atomic_store_n(&tx.write_index, MBOX_ITEM_TOTAL + pick(1000), __ATOMIC_RELEASE);
        core.box().ring();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        __atomic_store_n(&tx.write_index, pick(MBOX_ITEM_TOTAL), __ATOMIC_RELEASE);
        core.box().ring();
        break;
      case 2:  // the core's view of what Linux has read of its answers
        __atomic_store_n(&rx.write_index, pick(64), __ATOMIC_RELEASE);
        break;
      default: {
        msg->flag = rng();
        msg->msg_id = pick(3) ? pick(420) : rng();
        msg->length = rng();
        msg->packet.type = pick(4) ? pick(2) : rng();
        msg->packet.cookie = rng();
        const uint32_t sizes[] = {0, 2, 4, 8, 100, MBOX_MAX_PAYLOAD, MBOX_MAX_PAYLOAD + 1, 0x7FFFFFFF, 0xFFFFFFFF};
        msg->packet.payload_size = pick(3) ? sizes[pick(std::size(sizes))] : rng();
        const uint32_t instance = pick(3) ? pick(MBOX_INSTANCE_COUNT + 4) : rng();
        memcpy(msg->packet.payload, &instance, sizeof instance);
        for (int b = 4; b < 64; b++) msg->packet.payload[b] = static_cast<uint8_t>(rng());
        if (core.box().post_raw(*msg, MBOX_TRANSFER_OVERHEAD + 64, pick(4) != 0) == Status::BadChannel)
          __atomic_store_n(&tx.write_index, 0u, __ATOMIC_RELEASE);
      }
    }
  }
  // Linux's own indices in range again; the core mends its own.
  if (__atomic_load_n(&tx.write_index, __ATOMIC_ACQUIRE) >= MBOX_ITEM_TOTAL) __atomic_store_n(&tx.write_index, 0u, __ATOMIC_RELEASE);
  __atomic_store_n(&rx.read_index, __atomic_load_n(&rx.write_index, __ATOMIC_ACQUIRE) % MBOX_ITEM_TOTAL,
                   __ATOMIC_RELEASE);
  core.box().ring();
  ASSERT_TRUE(core.alive()) << core.console();
  // The core mends its own index when it next reads: until then the channel reads as broken.
  Status st = Status::Timeout;
  for (int attempt = 0; attempt < 50 && st != Status::Ok; attempt++) {
    if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    st = core.box().call(Message::command(APU_2_RPU_MB_CMD_DESTORY, 0, 99), &reply, kAnswerMs / 5);
  }
  ASSERT_EQ(st, Status::Ok) << core.console().substr(0, 4000);
  EXPECT_EQ(reply.cookie, 99u);
  EXPECT_EQ(reply.result, uint32_t{RET_WRONG_HANDLE});  // no device at instance 0
  EXPECT_TRUE(core.alive());
}

// The command-line tool, as the demo uses it.
TEST(PostboxTool, SendsOneCommandAndPrintsTheReply) {
  CoreProcess core(8, CoreProcess::Mailbox::None);
  ASSERT_TRUE(core.alive()) << core.console();
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string output;
  };
  const Case cases[] = {
      {{"--core=8", "send", "346", "0", "77"},
       0,
       "reply: msg_id=0 (MB_CMD_RES_SUCCESS) type=1 cookie=77 processed_cmdid=346 (APU_2_RPU_MB_CMB_INIT_FIRMWARE) "
       "error_subcode=0 payload_size=4\npayload: 00000000\n"},
      {{"--core=8", "send", "7", "2", "5", "00000000ffff"},
       0,
       "reply: msg_id=1 (MB_CMD_GET_SUCCESS) type=1 cookie=5 processed_cmdid=7 (APU_2_RPU_MB_CMD_GET_OUT_FORMAT) "
       "error_subcode=15 payload_size=10\npayload: 0200000000000000ffff\n"},
      {{"--core=8", "--size=12", "send", "0x14", "2", "6"}, 0, "payload_size=12\npayload: 020000000000000000000000\n"},
      {{"--core=8", "--timeout=300", "send", "0", "2", "8"}, 3, "no reply to 0 (MB_CMD_RES_SUCCESS) within 300 ms\n"},
      {{"--core=8", "--timeout=300", "wait"}, 3, "no command from core 8 within 300 ms\n"},
      {{"--core=5", "send", "2", "0", "1"}, 1, ""},
      {{"send", "2", "zero", "1"}, 1, ""},
      {{"send", "2", "0", "1", "abc"}, 1, ""},
      {{"--bogus", "wait"}, 1, ""},
  };
  for (const Case &c : cases) {
    std::vector<std::string> argv = {POSTBOX_TOOL};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    soc_testing::Child tool(argv, {"SOC_MEMORY_FILE=" + core.memory()});
    tool.wait_for("\n", 1000);
    const int status = tool.stop(0);
    const std::string what = testing::PrintToString(c.args);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << what << ": status " << status;
    EXPECT_NE(tool.output().find(c.output), std::string::npos) << what << ": " << tool.output();
  }
}

}  // namespace
