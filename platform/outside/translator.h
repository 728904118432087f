/* translator.h - the message translator object. */
#pragma once

#include "cfg_server.h"

namespace ov::outside {

class MsgTranslator : public ov::os::ComObject<IMsgTranslator> {
public:
    HRESULT Translate(BSTR* text, BSTR* key, short* formatIndex, BSTR* result) override;
};

} // namespace ov::outside
