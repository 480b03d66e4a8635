// Everything the commands work on: the document, the session, the platform and, in the window,
// the form. The program owns one; tests build their own.
#pragma once

#include "platform/form_window.h"
#include "platform/platform.h"
#include "project/listing_document.h"
#include "project/session.h"

namespace domicra {

struct Program {
  ListingDocument document;
  Session session;
  Platform* platform = nullptr;  // messages, choosers, shell
  FormWindow* form = nullptr;    // the main window's boxes; null in the command-line tool
};

}  // namespace domicra
