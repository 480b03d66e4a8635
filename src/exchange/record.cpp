/*
 * Looks a field up by name, scanning from the end so that the last repeat wins.
 */
#include "exchange/record.h"

namespace domicra::exchange {

const std::string* Record::Find(std::string_view name) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->first == name) return &it->second;
  return nullptr;
}

}  // namespace domicra::exchange
