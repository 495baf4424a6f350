# Sources of src/history: window-free rules and Qt windows.
