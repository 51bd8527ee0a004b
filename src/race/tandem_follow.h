#pragma once
// How a car the AI drives chases the car ahead in a tandem: it aims for the leader's speed, plus a
// closing speed in proportion to how far its gap along the course is from a little over a car
// length, so it closes in, holds there at the leader's pace and drops back when too close. The
// AI driver takes the result as a cap, so the bends still set their own limits. Pure maths.

namespace cs::race {

// Centre to centre: a car length and a bit of air, inside the tandem's scoring range.
inline constexpr float kFollowGapMetres = 7.0f;

// Metres the chaser is behind the leader along a closed course `length` long, from the two
// distances along it; the shorter way round, negative when the chaser is ahead.
float gapAlongCourse(float leaderAlong, float chaserAlong, float length);

// km/h the chaser aims for, `gapMetres` behind a leader making `leaderKmh` along the course.
float followSpeedKmh(float leaderKmh, float gapMetres);

}  // namespace cs::race
