#pragma once
// The exposures of the window that X11 sent, each with its area, from the moment Xlib reads them off the
// connection until SDL's exposed event for them is read: SDL's own event names no area and stands for all the
// exposures that came since the last it sent.

#include <vector>

#include "forms/screen/screen.h"

namespace screen {

class ExposureLog {
public:
    // An exposure of `area` that the server sent when the last request it had read was numbered `serial`. An
    // exposure of nothing is none: it would read as one of the whole frame. Xlib calls this, and nothing may be
    // thrown through Xlib: an exposure that finds no memory to be kept in is lost, as one of the whole window.
    void record(unsigned long serial, const Rect& area) noexcept {
        if (area.empty()) return;
        try {
            exposures_.push_back({serial, area});
        } catch (...) {
            lose_one();
        }
    }
    // An exposure that could not be kept: the next take asks for the whole window.
    void lose_one() noexcept { lost_ = true; }

    // The areas recorded since the last take, in the order they came, but for those the server sent before it read
    // the request numbered `whole_frame_given` (0 while no whole frame has been given), which brought them all. An
    // area of nothing stands for the whole window, where an exposure was lost.
    std::vector<Rect> take(unsigned long whole_frame_given) {
        std::vector<Rect> areas;
        if (lost_) {
            areas.push_back(Rect{});
        } else {
            for (const Exposure& exposure : exposures_)
                if (whole_frame_given == 0 || exposure.serial >= whole_frame_given) areas.push_back(exposure.area);
        }
        clear();
        return areas;
    }

    // Forgets every exposure recorded, and any lost.
    void clear() noexcept {
        exposures_.clear();
        lost_ = false;
    }

private:
    struct Exposure {
        unsigned long serial;
        Rect area;
    };
    std::vector<Exposure> exposures_;
    bool lost_ = false;
};

}  // namespace screen
