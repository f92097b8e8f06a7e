// The AE library interface: the shared library-interface template over the AE table.
#include "aei.h"

#include "library_interface.h"

CREATE_TRACER(AEI_INFO, "AEI_INFO: ", TRACE_LEVEL_INFO, 1);
CREATE_TRACER(AEI_ERROR, "AEI_ERROR: ", TRACE_LEVEL_ERROR, 1);

struct AeiContext_s {
  const AeiLib_t *pLib;
  void *hLib;
};

namespace {

struct AeiTraits {
  using Lib = AeiLib_t;
  using Context = AeiContext_t;
  using Config = AeiConfig_t;
  static constexpr auto kCreate = &AeiLib_t::pAeiCreate;
  static constexpr auto kRelease = &AeiLib_t::pAeiRelease;
  static constexpr const char *kCreateName = "AeiCreate";
  static constexpr const char *kReleaseName = "AeiRelease";
  static constexpr uint32_t kTraceModule = 44;
  static constexpr aaa::LibraryMessages kMessages = {
      "%s pAeiConfig is NULL\n", "%s pAeiCreate is NULL\n",  "%s pAeiCtx is NULL\n",
      "%s pAeiRelease is NULL\n", "%s pAeiExecute is NULL\n", "%s pAeiMetaDataExecute is NULL\n", nullptr};
  static Tracer *info() { return AEI_INFO; }
  static Tracer *error() { return AEI_ERROR; }
  static const AeiLib_t *library(const AeiConfig_t *c) { return c->pAeiLib; }
  static uint8_t index(const AeiConfig_t *c) { return c->index; }
  static AeiHandle_t &handle(AeiConfig_t *c) { return c->hAei; }
};

using Interface = aaa::LibraryInterface<AeiTraits>;

}  // namespace

extern "C" RESULT AeiCreate(AeiConfig_t *config) { return Interface::create(config); }

extern "C" RESULT AeiRelease(AeiHandle_t handle, uint8_t index) { return Interface::release(handle, index); }

extern "C" RESULT AeiExecute(AeiHandle_t handle, const AeiInput_t *input, AeiOutput_t *output) {
  return Interface::call<&AeiLib_t::pAeiExecute>("AeiExecute", AeiTraits::kMessages.executeNull, handle, input, output);
}

extern "C" RESULT AeiMetaDataExecute(AeiHandle_t handle, const AeiMetaDataInput_t *input, AeiMetaDataOutput_t *output) {
  return Interface::call<&AeiLib_t::pAeiMetaDataExecute>("AeiMetaDataExecute", AeiTraits::kMessages.metaDataNull, handle,
                                                         input, output);
}
