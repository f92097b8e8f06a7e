// The simulator's own records "ISP" and "3AI_2": registered and reset here; only the simulator
// layout gives their fields JSON members.
#include "t_database_simulator.h"

#include <cstddef>
#include <cstring>

#include "record.h"
#include "result_codes.h"

namespace {

using namespace tunebank;
using Isp = TDatabaseIsp_t;
using Interface = TDatabase3AInterface_2_t;

static_assert(sizeof(Isp) == 28 && offsetof(Isp, enable) == 20 && offsetof(Isp, hwId) == 24);
#define AT(member, offset) (offsetof(Interface, member) == (offset))
static_assert(sizeof(Interface) == 724 && AT(awbEnable, 256) && AT(cacEnable, 257) && AT(ccEnable, 258) && AT(enable, 259) &&
              AT(integrationTime, 260) && AT(lscEnable, 264) && AT(lscVersion, 266) && AT(sensorGain, 268) && AT(xml, 272) &&
              AT(metadataEnable, 528) && AT(metadataExposureGain, 532) && AT(metadataExposureTime, 556) &&
              AT(metadataCCT, 580) && AT(metadataAwbGains, 604) && AT(maxExposureTime, 700) && AT(class_, 704));
#undef AT

template <class Record>
int zeroed(Record* pConfig) {
  if (pConfig == nullptr) {
    return RET_INVALID_PARM;
  }
  memset(pConfig, 0, sizeof *pConfig);
  return RET_SUCCESS;
}

int ispReset(void* pConfig) {
  return zeroed(static_cast<Isp*>(pConfig));
}

int interfaceReset(void* pConfig) {
  return zeroed(static_cast<Interface*>(pConfig));
}

}  // namespace

// No field table: the standard layout, the image and the ini file do not carry them.
namespace tunebank {
const RecordType kIspRecord = {kKeyOf<Isp>, nullptr, sizeof(Isp), ispReset};
const RecordType k3AInterfaceRecord = {kKeyOf<Interface>, nullptr, sizeof(Interface), interfaceReset};
}  // namespace tunebank

int TDatabaseIsp_reset(TDatabaseIsp_t* pConfig) {
  return zeroed(pConfig);
}

int TDatabase3AInterface_2_reset(TDatabase3AInterface_2_t* pConfig) {
  return zeroed(pConfig);
}
