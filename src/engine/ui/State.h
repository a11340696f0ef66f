// The visual state of a control: the picture it shows, or the mesh and skeletal animation it
// renders in 3D, with the frame grid of a frame animation laid out in the picture. It holds one
// counted reference on each resource it names.
#pragma once

#include "engine/core/Types.h"

namespace Engine {

class iResource;
class iXML;

class cState {
public:
    // No resources; one frame of one second, looping, in a 1 × 1 grid, not playing.
    cState() = default;
    // Takes another reference on each resource of the source.
    cState(const cState& _other);
    // Through setMesh and setAnimation, so that a control's blending sees the change; the picture
    // and the animation are taken only when they differ.
    cState& operator=(const cState& _other);
    // Gives the three resources back. Not noexcept, as a view's destructor is not: a control is both.
    virtual ~cState() noexcept(false);

    // "Picture", "Mesh" and "Animation" (an absent one leaves none), then "anim_length",
    // "PlayAnimation", "frames_count", "anim_loop", "anim_columns" and "anim_rows" (an absent one
    // keeps its value). The frame count is cut to the grid; a grid side or frame count of 0 counts
    // as 1, and so does a length that is not above 0.
    virtual void loadXML(iXML* _xml_doc);
    virtual iResource* getPicture() { return m_picture; }
    // Each takes a reference on the new resource (none allowed) and gives the old one back.
    virtual void setMesh(iResource* _resource);
    virtual void setAnimation(iResource* _resource);

    // The texture at that path from the resource cache; an empty path leaves no picture.
    void setPicture(const String& _path);

    Bool operator!=(const cState& _other) const;
    Bool operator==(const cState& _other) const { return !(*this != _other); }

    iResource* getMesh() const { return m_mesh; }
    iResource* getAnimation() const { return m_animation; }
    UInt getFramesCount() const { return m_framesCount; }
    Float getAnimLength() const { return m_animLength; }
    Bool getAnimLoop() const { return m_animLoop; }
    UInt getAnimColumns() const { return m_animColumns; }
    UInt getAnimRows() const { return m_animRows; }
    Bool getPlayAnimation() const { return m_playAnimation; }
    void setPlayAnimation(Bool _play) { m_playAnimation = _play; }

protected:
    // Frames are numbered row by row: frame f lies in column f mod columns, row f div columns.
    iResource* m_picture = nullptr;
    UInt m_framesCount = 1;
    Float m_animLength = 1.0f;   // seconds of one pass through all frames
    Bool m_animLoop = true;
    UInt m_animColumns = 1;
    UInt m_animRows = 1;
    Bool m_playAnimation = false;
    iResource* m_animation = nullptr;
    iResource* m_mesh = nullptr;
};

} // namespace Engine
