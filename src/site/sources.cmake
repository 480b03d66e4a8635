# The site generator's sources are added here.
