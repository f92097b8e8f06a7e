// The AWB library interface: the shared library-interface template over the AWB table.
#include "awbi.h"

#include "library_interface.h"

CREATE_TRACER(AWBI_INFO, "AWBI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AWBI_ERROR, "AWBI_ERROR: ", TRACE_LEVEL_ERROR, 1);

struct AwbiContext_s {
  const AwbiLib_t *pLib;
  void *hLib;
};

namespace {

struct AwbiTraits {
  using Lib = AwbiLib_t;
  using Context = AwbiContext_t;
  using Config = AwbiConfig_t;
  static constexpr auto kCreate = &AwbiLib_t::pAwbiCreate;
  static constexpr auto kRelease = &AwbiLib_t::pAwbiRelease;
  static constexpr const char *kCreateName = "AwbiCreate";
  static constexpr const char *kReleaseName = "AwbiRelease";
  static constexpr uint32_t kTraceModule = 28;
  static constexpr aaa::LibraryMessages kMessages = {
      "%s pAwbiConfig is NULL\n", "%s pAwbiCreate is NULL\n",  "%s pAwbiCtx is NULL\n",
      "%s pAwbiRelease is NULL\n", "%s pAwbiExecute is NULL\n", "%s pAwbiMetaDataExecute is NULL\n", "%s osMalloc fail\n"};
  static Tracer *info() { return AWBI_INFO; }
  static Tracer *error() { return AWBI_ERROR; }
  static const AwbiLib_t *library(const AwbiConfig_t *c) { return c->pAwbiLib; }
  static uint8_t index(const AwbiConfig_t *c) { return c->index; }
  static AwbiHandle_t &handle(AwbiConfig_t *c) { return c->hAwbi; }
};

using Interface = aaa::LibraryInterface<AwbiTraits>;

}  // namespace

extern "C" RESULT AwbiCreate(AwbiConfig_t *config) { return Interface::create(config); }

extern "C" RESULT AwbiRelease(AwbiHandle_t handle, uint8_t index) { return Interface::release(handle, index); }

extern "C" RESULT AwbiExecute(AwbiHandle_t handle, const AwbiInput_t *input, AwbiOutput_t *output) {
  return Interface::call<&AwbiLib_t::pAwbiExecute>("AwbiExecute", AwbiTraits::kMessages.executeNull, handle, input, output);
}

extern "C" RESULT AwbiMetaDataExecute(AwbiHandle_t handle, const AwbiMetaDataInput_t *input, AwbiMetaDataOutput_t *output) {
  return Interface::call<&AwbiLib_t::pAwbiMetaDataExecute>("AwbiMetaDataExecute", AwbiTraits::kMessages.metaDataNull, handle,
                                                         input, output);
}
