// Picture effects read from their documents.
#include "game/interface/effects/SimpleEffect.h"

#include "engine/core/Guard.h"
#include "engine/resource/ReadDocument.h"

using namespace Engine;

// Builds a picture from a document during construction; the load call is qualified because no
// override of a derived class can run at this point, so a derived class has to load its own keys.
cSimpleEffect::cSimpleEffect(cView* _parent, const String& _path) : cPicture(_parent) {
    guard("cSimpleEffect::cSimpleEffect(cView* _parent, const String& _path)",
        [&] { readDocument(_path, [&](iXML* _document) { cSimpleEffect::loadXML(_document); }); });
}

cSimpleEffect::~cSimpleEffect() { deleteChildren(); }

void cSimpleEffect::loadXML(iXML* _xml_doc) {
    guard("void cSimpleEffect::loadXML(iXML* _xml_doc)", [&] { cPicture::loadXML(_xml_doc); });
}
