/* cad_service.cpp - the CAD service module: its entry point registers the host service
 * OV_CADSERVICE, whose symbols are the functions of the cad_*.cpp files, and unloading it
 * frees everything the service made. */
#include "ap_docman.h"
#include "cad_blocks.h"
#include "cad_coordsys.h"
#include "cad_drawings.h"
#include "cad_reactors.h"
#include "outside_services.h"
#include "rx_host.h"
#include "service_export.h"

namespace {

/* Identifiers of a document's drawing lose their database when the document closes. */
class ClosingDocuments : public AcApDocManagerReactor {
public:
    void documentToBeDestroyed(AcApDocument* document) override {
        ov::outside::cad::forgetDocumentDrawings(document->database());
    }
};

ClosingDocuments closingDocuments;

void release() {
    ov::outside::cad::destroyAllDrawings();
    ov::outside::cad::deletePendingBlocks();
    ov::outside::cad::removeAllReactors();
    ov::outside::cad::resetCoordSys();
}

} // namespace

OV_SERVICE_API AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    switch (message) {
    case AcRx::kInitAppMsg:
        acrxUnlockApplication(appId);
        acrxDynamicLinker()->registerAppMDIAware(appId);
        acrxRegisterService(OV_CADSERVICE_NAME);
        acDocManager->addReactor(&closingDocuments);
        break;
    case AcRx::kUnloadAppMsg:
        acDocManager->removeReactor(&closingDocuments);
        release();
        delete acrxServiceDictionary()->remove(OV_CADSERVICE_NAME);
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
