#pragma once

// Registers every component type that scene data may name, engine and game alike. Call once
// before any scene loads.
void RegisterGameComponents();
