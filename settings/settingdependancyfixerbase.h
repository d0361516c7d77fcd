#pragma once

#include <vector>

namespace nrv {

class SettingElement;

// Orders the settings of a profile so that those that depend on others run last: the
// client-certificate enrolment needs everything else (clock, CA certificates) in place first.
class SettingDependancyFixerBase {
public:
    // Indices into the list, -1 (all bits set) when not found.
    struct SettingLocations {
        unsigned int settingToMove = static_cast<unsigned int>(-1);
        unsigned int settingToFollow = static_cast<unsigned int>(-1);
    };

    // Stands for "the end of the list" as the setting to follow.
    static constexpr unsigned long END_OF_LIST_ID = 0xFFFFFFFE;

    SettingDependancyFixerBase() = default;
    virtual ~SettingDependancyFixerBase() = default;

    virtual bool fixDependancies(std::vector<SettingElement*>& settings);

    // Moves the (last) setting with id `moveId` right after the (last) setting with id `anchorId`
    // when it stands before it; the other settings keep their order.
    bool fixSpecifiedDependancies(std::vector<SettingElement*>& settings, unsigned long moveId,
                                  unsigned long anchorId);
    SettingLocations locateSettings(const std::vector<SettingElement*>& settings, unsigned long moveId,
                                    unsigned long anchorId);
};

}  // namespace nrv
