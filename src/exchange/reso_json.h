// RESO Data Dictionary payloads in JSON: the Web API's OData answer {"value": [Property, ...]},
// a bare array of Property records, or one Property record. Media and OpenHouse come expanded
// inside each Property ("Media": [...], "OpenHouse": [...]).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/record.h"

namespace domicra::exchange {

// Reads the payload's records. False with the reason when the bytes are no JSON, nest deeper than
// kMaxJsonDepth, hold more than kMaxRecords records or no record at all. Scalars become texts (a
// number as written, true/false), arrays of scalars are joined with ", ", null is left out.
bool ReadResoJson(std::string_view bytes, std::vector<Record>& records, std::string* reason);

}  // namespace domicra::exchange
