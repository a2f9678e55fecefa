#pragma once
// The battle's event kinds, booked with the object factory: "createunit", "createunit_reverseroute",
// "areadamage", "createeffect", "destroytarget", "ratetowers", "heromove", "herotestsrive".
namespace EventsGame
{
// Books the kinds not booked yet.
void book();
}  // namespace EventsGame
