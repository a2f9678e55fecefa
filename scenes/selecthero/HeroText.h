#pragma once
// How the hero room writes a hero's level and experience: the level caption and the bar of the progress
// into the next level, the same in the list and on the card.
#include <string>

namespace engine
{
class Node;
}

class HeroText
{
public:
    // "Level N" in the label at the path.
    static void setLevel(engine::Node* root, const std::string& path, float exp);
    // The node at the path scaled across by the progress into the next level (full at the last level).
    static void setExpBar(engine::Node* root, const std::string& path, float exp);
    // "experience / next threshold" in the label at the path ("experience" alone at the last level).
    static void setExpText(engine::Node* root, const std::string& path, float exp);
};
