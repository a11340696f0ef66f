// The base of every screen, dialog, control and level object: a node of the view tree with its own
// visible, enabled and absolutely-enabled flags and the same flags derived from its ancestors. It
// runs each frame by being in a process set, fades in and out when it is a root, and is deleted
// after the frame by the deferred deletion.
//
//   construction and the tree ........ cView, setParent, addChild, removeChild, deleteChildren
//   public state changes ............. show, hide, enable, disable, absoluteEnable, absoluteDisable
//   fades ............................ showTransparently, hideTransparently, discardTransparently
//   hooks ............................ showed, hid, enabled, disabled, absoluteEnabled, ...
#pragma once

#include "engine/core/Types.h"
#include "engine/ui/ChildList.h"
#include "engine/ui/UI.h"

#include <vector>

namespace Engine {

class iXML;
class cControl;

class cView {
public:
    // A new view is hidden, disabled and registered nowhere but in the live-view set and, with a
    // parent, among the parent's children; the parent owns it from then on.
    explicit cView(cView* _parent = nullptr);
    // A copy has the source's parent and own flags, alpha 0 and no fade, and none of its children;
    // it joins the process sets its flags and its parent's call for.
    cView(const cView& _other);
    cView& operator=(const cView&) = delete;
    // Leaves the transparency set, deletes the children, leaves the parent, the process sets, the
    // live-view set and the deferred deletion. A destructor may throw: the scavenger reports where
    // the view was discarded.
    virtual ~cView() noexcept(false);

    // 0 a plain view, 1 a control, 2 a picture and everything derived from it.
    virtual Int getViewType() { return 0; }
    // The view as a control, null when it is none: the cast the tree walks make for every child.
    virtual cControl* asControl() { return nullptr; }
    // Per-frame hooks of views in the process set and in the absolute-process set.
    virtual void process() {}
    virtual void absoluteProcess() {}
    // The lock flag of the whole subtree, children first; buttons ignore the mouse while it is set.
    virtual void lock();
    virtual void unlock();
    virtual Bool isLocked() { return m_locked; }
    virtual void addChild(cView* _child);
    virtual void removeChild(cView* _child);
    // "Visible", "Enable", "TranparencySpeed" and "AbsoluteEnable": an absent "Visible" or "Enable"
    // hides or disables the view, an absent "AbsoluteEnable" changes nothing.
    virtual void loadXML(iXML* _xml);

    // The public state changes; each does nothing on a view that is not valid.
    void show();
    void hide();
    void enable();
    void disable();
    void absoluteEnable();
    void absoluteDisable();

    // Fades of a root: in from the current alpha; out, then hidden; out, then hidden and
    // discarded. Asked of a view with a parent, a fade takes its end state at once.
    void showTransparently();
    void hideTransparently();
    void discardTransparently();
    // One fade step with the frame's time step.
    void changeTransparency();
    // Fading out, to be hidden or discarded.
    Bool isFadingOut() const { return m_fadeState == 2 || m_fadeState == 3; }

    // Leaves the old parent and joins the new one (none: the view becomes a root) and brings the
    // derived visibility up to date; the same parent changes nothing.
    void setParent(cView* _parent);
    cView* getParent() const { return m_parent; }
    const cChildList& getChildren() const { return m_children; }
    std::size_t getChildCount() const { return m_children.size(); }

    // True while the pointer designates a constructed, not yet destroyed view.
    static Bool isValid(const cView* _view);
    // True while the view at that address is the one that had that serial: the check that holds
    // when a new view has taken a dead one's address.
    static Bool isValid(const cView* _view, LongLong _serial);
    // Every live view, in creation order.
    static std::vector<cView*> getLiveViews();

    // Shown: its own flag and every ancestor's.
    Bool isVisible() const { return m_visible && m_parentVisible; }
    Bool getVisible() const { return m_visible; }
    Bool getParentVisible() const { return m_parentVisible; }
    Bool isEnabled() const { return m_enabled; }
    Bool getParentEnabled() const { return m_parentEnabled; }
    Bool isAbsoluteEnabled() const { return m_absoluteEnabled; }
    Bool getParentAbsoluteEnabled() const { return m_parentAbsoluteEnabled; }
    // 0 none, 1 fading in, 2 fading out then hide, 3 fading out then discard.
    Int getFadeState() const { return m_fadeState; }
    Float getAlpha() const { return m_alpha; }
    // The alpha of the top-most ancestor, the one a view is drawn with.
    Float getRootAlpha() const;
    Float getFadeSpeed() const { return m_fadeSpeed; }
    void setFadeSpeed(Float _speed) { m_fadeSpeed = _speed; }
    // Creation order: unique within the run, never reused.
    LongLong getSerial() const { return m_serial; }

protected:
    // Reactions to becoming shown or hidden, to the root's alpha changing, to becoming active or
    // inactive. An override calls the base operation unless it means to replace the bookkeeping.
    virtual void showed();
    virtual void hid();
    virtual void parentTransparenty();
    virtual void enabled();
    virtual void disabled();
    virtual void absoluteEnabled();
    virtual void absoluteDisabled();

    // Deletes the children, each with its subtree, leaves first. A derived destructor whose
    // children call it while they die calls this first, while its own parts are still whole.
    void deleteChildren();

    // The fade alpha; only the root's is drawn with.
    Float m_alpha = 0;

private:
    friend class cScavenger;

    // What the base parts of both constructors share.
    void join();
    // Calls the operation on every child, in set order, on a snapshot: a child that leaves during
    // the walk is not called.
    void forEachChild(void (cView::*_operation)());

    // The propagations a child gets when its parent's derived state changes.
    void hidePropagation();
    void showPropagation();
    void disablePropagation();
    void enablePropagation();
    void absoluteDisablePropagation();
    void absoluteEnablePropagation();

    // Leaves the parent without any hook: what the deferred deletion does with a dying view.
    void detachSilently();
    // A fade asked of a view that is not a root, or of a root that gained a parent, ends at once.
    void endFadeAtOnce();
    void leaveTransparency();

    LongLong m_serial = 0;
    Float m_fadeSpeed = 3.3f;   // alpha units per second
    Int m_fadeState = 0;
    cChildList m_children;
    // Changes whenever a child joins or leaves.
    unsigned long long m_childrenVersion = 0;
    cView* m_parent = nullptr;
    Bool m_visible = false;
    Bool m_parentVisible = true;
    Bool m_enabled = false;
    Bool m_parentEnabled = true;
    Bool m_absoluteEnabled = false;
    Bool m_parentAbsoluteEnabled = true;
    Bool m_locked = false;
};

} // namespace Engine
