#pragma once
// The eases of fixed curves: sine, back (overshooting) and bounce.
#include "engine/action/EaseActions.h"

namespace engine
{

// Eased in: follows a quarter sine at the start.
class EaseSineIn : public ActionEase
{
public:
    // Null without an action.
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    // The reversed action under EaseSineOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineIn() = default;
};

// Eased out: follows a quarter sine at the end.
class EaseSineOut : public ActionEase
{
public:
    // Null without an action.
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    // The reversed action under EaseSineIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineOut() = default;
};

// Eased in and out: follows a quarter sine at both ends.
class EaseSineInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseSineInOut() = default;
};

// Eased in: pulls back past the start or end at the start.
class EaseBackIn : public ActionEase
{
public:
    // Null without an action.
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    // The reversed action under EaseBackOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackIn() = default;
};

// Eased out: pulls back past the start or end at the end.
class EaseBackOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    // The reversed action under EaseBackIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackOut() = default;
};

// Eased in and out: pulls back past the start or end at both ends.
class EaseBackInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBackInOut() = default;
};

// Eased in: bounces at the start.
class EaseBounceIn : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    // The reversed action under EaseBounceOut. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

// Eased out: bounces at the end.
class EaseBounceOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    // The reversed action under EaseBounceIn. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

// Eased in and out: bounces at both ends.
class EaseBounceInOut : public ActionEase
{
public:
    // Null without an action.
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    // The reversed action, eased the same way. Null when the action has no reverse.
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceInOut() = default;
};

}  // namespace engine
