// The receiver model: what it takes and what it refuses, with nothing changed by a refusal.
#include <errno.h>
#include <gtest/gtest.h>

#include <functional>

#include "soc_receiver.h"

namespace {

// A set-up the model accepts, as the base for the spoiled ones. The fields not named stay zero, so
// left is 0 unless a test changes it.
SocReceiverMipi mipi() {
  SocReceiverMipi m = {};
  m.width = 1920, m.height = 1080, m.data_type = 42, m.lanes = 4;
  m.vc[0] = {1, 0, 0};
  return m;
}

// One row: spoil breaks a single field of a fresh copy, so a row's refusal does not depend on the
// rows before it.
struct Refusal {
  const char *name;
  std::function<void(SocReceiverMipi &)> spoil;
};

TEST(Receiver, MipiSetUpsItRefuses) {
  soc_receiver_reset();
  ASSERT_EQ(soc_receiver_open(1), 0);
  const SocReceiverMipi good = mipi();
  ASSERT_EQ(soc_receiver_setup_mipi(1, &good), 0);
  const Refusal rows[] = {
      {"data type below 40", [](SocReceiverMipi &m) { m.data_type = 39; }},
      {"data type above 46", [](SocReceiverMipi &m) { m.data_type = 47; }},
      {"three lanes", [](SocReceiverMipi &m) { m.lanes = 3; }},
      {"no lane", [](SocReceiverMipi &m) { m.lanes = 0; }},
      {"channel 4", [](SocReceiverMipi &m) { m.vc[2].channel = 4; }},
      {"empty window", [](SocReceiverMipi &m) { m.height = 0; }},
  };
  for (const Refusal &r : rows) {
    SocReceiverMipi m = mipi();
    // A mark on each refused copy: had the model stored one, the state below would show left as 7
    // instead of 0.
    m.left = 7;
    r.spoil(m);
    EXPECT_EQ(soc_receiver_setup_mipi(1, &m), -EINVAL) << r.name;
  }
  SocReceiverState st;
  ASSERT_EQ(soc_receiver_state(1, &st), 0);
  // Six refusals later the count is still that of the one good set-up.
  EXPECT_EQ(st.setups, 1u);
  EXPECT_EQ(st.mipi.left, 0u) << "the refused set-ups left the first";
  EXPECT_EQ(st.kind, SOC_RECEIVER_MIPI);
  soc_receiver_reset();
}

TEST(Receiver, LifeCycleAndItsRefusals) {
  soc_receiver_reset();
  const SocReceiverMipi m = mipi();
  EXPECT_EQ(soc_receiver_open(SOC_RECEIVERS), -EINVAL);
  EXPECT_EQ(soc_receiver_setup_mipi(0, &m), -ENODEV);
  EXPECT_EQ(soc_receiver_stream(0, 1), -ENODEV);
  EXPECT_EQ(soc_receiver_close(0), -ENODEV);
  ASSERT_EQ(soc_receiver_open(0), 0);
  EXPECT_EQ(soc_receiver_open(0), -EBUSY);
  // Being open is not enough to stop a stream: with none started the call gives -EPERM.
  EXPECT_EQ(soc_receiver_stream(0, 0), -EPERM);
  ASSERT_EQ(soc_receiver_setup_parallel(0, 12), 0);
  ASSERT_EQ(soc_receiver_stream(0, 1), 0);
  EXPECT_EQ(soc_receiver_stream(0, 1), -EBUSY);
  // A running stream blocks both a new set-up and the close, so the bus setting stays 12 and the
  // stream must go off first.
  EXPECT_EQ(soc_receiver_setup_parallel(0, 10), -EBUSY);
  EXPECT_EQ(soc_receiver_close(0), -EBUSY);
  ASSERT_EQ(soc_receiver_stream(0, 0), 0);
  ASSERT_EQ(soc_receiver_fault(0, 1), 0);
  EXPECT_EQ(soc_receiver_stream(0, 1), -EIO) << "the armed fault";
  ASSERT_EQ(soc_receiver_stream(0, 1), 0) << "one call only";
  ASSERT_EQ(soc_receiver_stream(0, 0), 0);
  ASSERT_EQ(soc_receiver_close(0), 0);
  SocReceiverState st;
  ASSERT_EQ(soc_receiver_state(0, &st), 0);
  EXPECT_EQ(st.open, 0u);
  EXPECT_EQ(st.kind, SOC_RECEIVER_PARALLEL);
  EXPECT_EQ(st.bus_setting, 12u);
  // Only starts that worked count: the first and the retry after the fault, not the -EBUSY or -EIO
  // ones.
  EXPECT_EQ(st.stream_ons, 2u);
  EXPECT_EQ(soc_receiver_state(0, nullptr), -EINVAL);
  ASSERT_EQ(soc_receiver_open(0), 0);
  ASSERT_EQ(soc_receiver_state(0, &st), 0);
  EXPECT_EQ(st.setups + st.stream_ons + st.bus_setting, 0u) << "an open starts afresh";
  soc_receiver_reset();
}

}  // namespace
