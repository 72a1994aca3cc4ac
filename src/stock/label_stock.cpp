#include "stock/label_stock.h"

namespace stock {

std::string LabelStock::name() const
{
    return brand + ' ' + part;
}

int LabelStock::labelsPerPage() const
{
    return columns * rows;
}

}  // namespace stock
