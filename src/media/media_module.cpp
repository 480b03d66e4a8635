// The module's entry: the table of the work it does.
#include "media/media_table.h"

namespace {

const domicra::media::MediaFunctions kFunctions = {
    domicra::media::kMediaLayout,
    &domicra::pictures::RenderWebPictures,
    &domicra::flyer::RenderFlyer,
    &domicra::publish::ConnectSftpDestination,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const domicra::media::MediaFunctions* domicra_media_functions() {
  return &kFunctions;
}
