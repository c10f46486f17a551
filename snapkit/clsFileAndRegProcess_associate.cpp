// Filled in by its owner; intentionally empty translation unit for now.
