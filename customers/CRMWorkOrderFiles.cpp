#include "customers/CRMWorkOrderFiles.h"

#include <utility>

namespace talvo {

namespace {

std::shared_ptr<ICRMWorkOrderFiles> &workOrderFilesSlot()
{
    static std::shared_ptr<ICRMWorkOrderFiles> files;
    return files;
}

} // namespace

std::shared_ptr<ICRMWorkOrderFiles> SetCRMWorkOrderFiles(std::shared_ptr<ICRMWorkOrderFiles> files)
{
    return std::exchange(workOrderFilesSlot(), std::move(files));
}

std::shared_ptr<ICRMWorkOrderFiles> CRMWorkOrderFiles()
{
    return workOrderFilesSlot();
}

} // namespace talvo
