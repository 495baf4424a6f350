# Sources of src/note: window-free rules and Qt windows.
