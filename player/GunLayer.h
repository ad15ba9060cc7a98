#pragma once
// The object layer the mounted weapon and its parts are drawn on.
int GunLayer();
