// The module's entry: the table of the real functions.
#include "media/media_functions.h"

namespace {

const domicra::media::MediaFunctions kFunctions = {
    domicra::media::kMediaFunctionsVersion,
    &domicra::pictures::MakeWebPictures,
    &domicra::flyer::MakeFlyer,
    &domicra::publish::MakeSftpDestination,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const domicra::media::MediaFunctions* domicra_media_functions() {
  return &kFunctions;
}
