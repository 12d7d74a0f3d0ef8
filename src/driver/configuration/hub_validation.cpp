/*
 * Ends the run through stopOnFault when hubFault finds a fault in the hubs, and otherwise returns
 * with nothing changed.
 */
#include "driver/configuration/configuration_fault.h"
#include "driver/configuration/configuration_reader.h"

namespace kestral::driver {

void validateHubs(const std::vector<HubEntry>& hubs) {
    if (auto fault = hubFault(hubs)) stopOnFault(*fault);
}

}  // namespace kestral::driver
