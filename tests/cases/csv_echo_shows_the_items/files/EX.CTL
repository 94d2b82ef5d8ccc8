12
aaaaaaaaaa nnnnnnnnn MMMDDDYY
* end
