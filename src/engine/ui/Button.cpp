// The plain button: a texture per state.
#include "engine/ui/Button.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/iResource.h"

namespace Engine {

namespace {

// Keeps four counted texture references, one per button state, and swaps the inherited picture
// between them. take and giveBack are the two halves of that counting: a pointer stored in a field
// carries one reference, which is released when the field is replaced or the button dies. loadXML
// fills the fields after the base has read the picture, setStatePicture copies one of them into
// the picture, and setNormalTexture replaces the normal look together with the fields that share
// it.
iResource* take(iResource* _resource) {
    if (_resource) _resource->addRef();
    return _resource;
}

void giveBack(iResource*& _resource) {
    if (_resource) _resource->release();
    _resource = nullptr;
}

} // namespace

cButton::cButton(cView* _parent) : cButtonPrototype(_parent) {}

cButton::cButton(const cButton& _other)
    : cButtonPrototype(_other), m_normal(take(_other.m_normal)), m_pressed(take(_other.m_pressed)),
      m_hover(take(_other.m_hover)), m_disabled(take(_other.m_disabled)) {}

cButton::~cButton() {
    deleteChildren();
    giveBack(m_normal);
    giveBack(m_pressed);
    giveBack(m_hover);
    giveBack(m_disabled);
}

void cButton::loadXML(iXML* _xml_doc) {
    guard("void cButton::loadXML(iXML* _xml_doc)", [&] {
        cButtonPrototype::loadXML(_xml_doc);
        iXML& xml = *_xml_doc;
        giveBack(m_normal);
        // The field takes a reference apart from the picture's own, because setStatePicture
        // releases the picture's when the state changes.
        m_normal = take(m_picture);
        const auto load = [&](iResource*& field, const char16_t* key) {
            const String path = wstringToString(xml[key]);
            iResource* loaded = nullptr;
            if (path.empty()) {
                loaded = take(m_picture);
            } else {
                cResourceManager* cache = cResourceManager::instance();
                if (!cache) throw "No resource cache.";
                // The cache's result is stored without addRef, unlike the picture above: the
                // reference it comes with becomes the field's.
                loaded = cache->getTexture(path);
            }
            // The old texture is released only after the new one has been obtained, so a load that
            // throws leaves the field as it was.
            giveBack(field);
            field = loaded;
        };
        load(m_pressed, u"texture_pressed");
        load(m_hover, u"texture_hover");
        load(m_disabled, u"texture_disabled");
    });
}

void cButton::setStatePicture(eButtonState _state) {
    guard("void cButton::setStatePicture(eButtonState _state)", [&] {
        iResource* texture = nullptr;
        switch (_state) {
            case eButtonState::Disabled: texture = m_disabled; break;
            case eButtonState::Normal: texture = m_normal; break;
            case eButtonState::Hover: texture = m_hover; break;
            case eButtonState::Pressed: texture = m_pressed; break;
            default: break;
        }
        // During a first load the base can set a state while the fields are still null; the
        // picture just read must then stay, since it becomes the normal texture.
        if (texture && texture != m_picture) {
            texture->addRef();
            giveBack(m_picture);
            m_picture = texture;
        }
        m_dirty = true;
    });
}

void cButton::setNormalTexture(iResource* _texture) {
    guard("void cButton::setNormalTexture(iResource* _texture)", [&] {
        if (!_texture || _texture == m_normal) return;
        for (iResource** field : {&m_hover, &m_pressed, &m_disabled}) {
            // Compares with the old normal texture, so this loop has to run before m_normal
            // changes. If only hover shares it, hover and normal move to the new texture, which
            // gains two references.
            if (*field != m_normal) continue;
            _texture->addRef();
            giveBack(*field);
            *field = _texture;
        }
        _texture->addRef();
        giveBack(m_normal);
        m_normal = _texture;
    });
}

} // namespace Engine
