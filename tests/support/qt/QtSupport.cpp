// Test doubles for the user-interface kit live here.
