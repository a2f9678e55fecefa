#pragma once
// The bonus for calling a wave before its icon's countdown runs out: the sooner, the larger.

// The bonus at the very start of a countdown, from "ini/gameparams.xml"; 0 when it gives none.
int earlyCallMoneyMax();
// The bonus for a call after `elapsed` of `duration` seconds.
int earlyCallBonus(int maxMoney, float elapsed, float duration);
