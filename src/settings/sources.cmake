# Sources of src/settings: window-free rules and Qt windows.
