// Visual states: their resources, loading, copying and comparison.
#include "engine/ui/State.h"

#include "engine/core/Guard.h"
#include "engine/core/Strings.h"
#include "engine/core/iXML.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/iResource.h"

#include <cmath>

namespace Engine {

namespace {

// The attributes a state reads.
constexpr cAttributeNames kKeys(u"Picture", u"Mesh", u"Animation", u"anim_length", u"PlayAnimation", u"frames_count", u"anim_loop",
                                u"anim_columns", u"anim_rows");

// Throws when there is no resource manager, so callers use the result without a null test. A state
// that names no resource never gets here, because empty paths are sorted out before the call.
cResourceManager& cache() {
    cResourceManager* manager = cResourceManager::instance();
    if (!manager) throw "No resource cache.";
    return *manager;
}

// Adds the reference the new holder will own and passes the pointer through, null included, so it
// can be used inside an initialiser list.
iResource* take(iResource* resource) {
    if (resource) resource->addRef();
    return resource;
}

// Takes the pointer by reference and clears it, so a member that was given back can neither be
// released twice nor be left pointing at a freed resource.
void giveBack(iResource*& resource) {
    if (resource) resource->release();
    resource = nullptr;
}

} // namespace

cState::cState(const cState& _other)
    : m_picture(take(_other.m_picture)), m_framesCount(_other.m_framesCount), m_animLength(_other.m_animLength),
      m_animLoop(_other.m_animLoop), m_animColumns(_other.m_animColumns), m_animRows(_other.m_animRows),
      m_playAnimation(_other.m_playAnimation), m_animation(take(_other.m_animation)), m_mesh(take(_other.m_mesh)) {}

cState& cState::operator=(const cState& _other) {
    if (&_other == this) return *this;
    if (m_picture != _other.m_picture) {
        iResource* picture = take(_other.m_picture);
        giveBack(m_picture);
        m_picture = picture;
    }
    if (m_animation != _other.m_animation) setAnimation(_other.m_animation);
    // Unlike the animation, the mesh goes through its virtual setter on every assignment, so an
    // override is called even when the mesh is the same.
    setMesh(_other.m_mesh);
    m_animColumns = _other.m_animColumns;
    m_animRows = _other.m_animRows;
    m_framesCount = _other.m_framesCount;
    m_animLength = _other.m_animLength;
    m_animLoop = _other.m_animLoop;
    m_playAnimation = _other.m_playAnimation;
    return *this;
}

cState::~cState() noexcept(false) {
    giveBack(m_picture);
    giveBack(m_animation);
    giveBack(m_mesh);
}

void cState::setMesh(iResource* _resource) {
    // The new reference is taken before the old one is dropped. If the same mesh is set again and
    // this state holds its last reference, the other order would free it before it is stored.
    iResource* mesh = take(_resource);
    giveBack(m_mesh);
    m_mesh = mesh;
}

void cState::setAnimation(iResource* _resource) {
    iResource* animation = take(_resource);
    giveBack(m_animation);
    m_animation = animation;
}

void cState::setPicture(const String& _path) {
    // The member is null from here on, so an empty path or a throwing load leaves no picture
    // rather than a stale pointer.
    giveBack(m_picture);
    if (!_path.empty()) m_picture = cache().getTexture(_path);
}

Bool cState::operator!=(const cState& _other) const {
    // Resources are compared by pointer, not by content.
    return m_picture != _other.m_picture || m_animation != _other.m_animation || m_mesh != _other.m_mesh ||
           m_animColumns != _other.m_animColumns || m_animRows != _other.m_animRows || m_framesCount != _other.m_framesCount ||
           m_animLength != _other.m_animLength || m_animLoop != _other.m_animLoop || m_playAnimation != _other.m_playAnimation;
}

void cState::loadXML(iXML* _xml_doc) {
    guard("void cState::loadXML(iXML* _xml_doc)", [&] {
        if (!_xml_doc) throw "No XML node.";
        const auto values = kKeys.read(*_xml_doc);
        const String picture = wstringToString(values[kKeys[u"Picture"]]);
        const String mesh = wstringToString(values[kKeys[u"Mesh"]]);
        const String animation = wstringToString(values[kKeys[u"Animation"]]);
        // Each resource is loaded before the old one is given back, so a failing load keeps it.
        iResource* newPicture = picture.empty() ? nullptr : cache().getTexture(picture);
        giveBack(m_picture);
        m_picture = newPicture;
        iResource* newMesh = mesh.empty() ? nullptr : cache().getMesh(mesh);
        setMesh(newMesh);
        // The load brought one reference and setMesh added its own; releasing the first leaves
        // exactly the one this state gives back later.
        if (newMesh) newMesh->release();
        iResource* newAnimation = animation.empty() ? nullptr : cache().getAnimation(animation);
        setAnimation(newAnimation);
        if (newAnimation) newAnimation->release();

        fromString(m_animLength, values[kKeys[u"anim_length"]]);
        fromString(m_playAnimation, values[kKeys[u"PlayAnimation"]]);
        fromString(m_framesCount, values[kKeys[u"frames_count"]]);
        fromString(m_animLoop, values[kKeys[u"anim_loop"]]);
        fromString(m_animColumns, values[kKeys[u"anim_columns"]]);
        fromString(m_animRows, values[kKeys[u"anim_rows"]]);
        // The control divides by these: a zero or a length that is not a positive number counts as 1.
        if (m_animColumns == 0) m_animColumns = 1;
        if (m_animRows == 0) m_animRows = 1;
        if (m_framesCount == 0) m_framesCount = 1;
        // The negated comparison also catches NaN, which compares false with everything; isfinite
        // catches infinity.
        if (!(m_animLength > 0) || !std::isfinite(m_animLength)) m_animLength = 1;
        // Multiplied in 64 bits so that a huge grid cannot wrap to a small cell count. With 4
        // columns and 2 rows, a frame count of 10 is cut to 8.
        const unsigned long long cells = static_cast<unsigned long long>(m_animColumns) * m_animRows;
        if (m_framesCount > cells) m_framesCount = static_cast<UInt>(cells);
    });
}

} // namespace Engine
