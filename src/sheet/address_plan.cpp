/*
 * Computes device addresses by plain arithmetic; hasLabel tests the index bounds first, so a
 * negative or past-count index never gets a label.
 */
#include "sheet/address_plan.h"

namespace sheet {

int deviceAddress(const SheetParams& params, int index)
{
    return params.start + index * params.length;
}

bool hasLabel(const SheetParams& params, int index)
{
    return index >= 0 && index < params.count && deviceAddress(params, index) < kAddressLimit;
}

int finishAddress(const SheetParams& params)
{
    return deviceAddress(params, params.count);
}

}  // namespace sheet
