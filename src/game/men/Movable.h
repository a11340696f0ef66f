// iMovable: what moves along paths (men, ships). Its operations come with the movement tasks.
#pragma once

class iMovable {
protected:
    // Nothing is deleted through the interface.
    ~iMovable() = default;
};
