// The hand-over on the ISP model alone: the scene as set, with no sensor in the loop.
#include "handover_fixture.h"

namespace moduletest {
namespace {

using Handover = HandoverOn<testing::Test>;

TEST_F(Handover, RisingDynamicRangeMovesWdrAlongItsEdrAxis) { risingDynamicRange(); }

}  // namespace
}  // namespace moduletest
